#pragma once

#include <string>
#include <vector>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/physics/JointMotor2D.h"

class AudioSource;
class GameManager;
class ParticleSystem;
class Rigidbody2D;
class SaveLoadManager;
class Text;
class WheelJoint2D;

// The player's car: turns the held buttons into motor speeds, forces and torques,
// spends fuel and boost, applies the garage upgrades and the map's fuel balance,
// shows the gauges, and notices what ends a run.
//
// Units: world units (metres), seconds, degrees; wheel-motor speeds in degrees per
// second, negative forward (+x). The force and torque values are tuned for the
// game's fixed step and the car models' masses in the data.
class CarController final : public Component {
 public:
  CarController();

  // --- class-wide ---
  static Instance<CarController> instance;
  // Lowered by zombie hits; not reset between runs.
  static float strength;
  // maxSpeed after the upgrades (a box effect restores maxSpeed from it).
  static float startSpeed;
  // The back wheel touches ground (set by the wheel's contact watch).
  static bool grounded;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // Boost units the tank must hold for a burn to start (a burn goes on down to 0)
  // and for the drive's boost push; the low-boost light shows below it.
  static constexpr float kBoostMinimum = 60.0f;

  // --- scene values ---
  float maxSpeed = -2000.0f;  // motor-speed target at full gas, negative
  float fuel = 60.0f;
  float boost = 100.0f;
  float consuption = 10.0f;  // fuel per second of gas
  float boostCons = 40.0f;   // boost per second of boosting
  int boostRec = 5;          // boost regained per second
  float deltaStrenght = 5.0f;
  float engineIdleLoudness = 0.55f;  // the engine's loudness off the gas, of its full 1
  // Per second: how fast maxSpeedT approaches maxSpeed under gas. Each car model
  // gives its own, so a car with more power reaches its speed sooner; the
  // suspension upgrade and the box effects change it from there.
  float accel = 0.6f;
  Ref<Rigidbody2D> wheelSpeed;  // the wheel read while coasting
  Ref<Rigidbody2D> balanceGas;  // the body the drive and boost pushes act on
  Ref<GameObject> carEffect;    // optional: kept at the creation-time rotation
  Ref<ParticleSystem> dust;
  Ref<GameObject> boostEffect;  // child 0 the flame, child 1 the boost sound
  Ref<GameObject> smokeEffect;  // optional
  Ref<GameObject> resButton;
  Ref<GameObject> speedArrow;
  Ref<GameObject> fuelArrow;
  Ref<GameObject> boostArrow;
  Ref<GameObject> endFuel;
  Ref<GameObject> endBoost;
  Ref<Text> fuelEnd;
  Ref<Text> tooSlow;
  Ref<SaveLoadManager> saveLoadManager;

  // --- own state ---
  float maxSpeedT = 0.0f;
  float corSpeed = 1.0f;
  float consK = 0.4f;
  float startFuel = 0.0f;
  float startBoost = 0.0f;
  Vec2 startPosition;
  float rotation = 0.0f;  // degrees, at creation
  float angleCar = 0.0f;  // degrees: [0, 360) as read, [-180, 180) after the step normalises it
  JointMotor2D frontWheel;
  JointMotor2D backWheel;
  JointMotor2D backWheel2;
  std::vector<Ref<WheelJoint2D>> wheelJoints;
  Ref<Rigidbody2D> rb;
  Ref<AudioSource> carSound;
  Ref<AudioSource> boostSound;
  Ref<GameObject> flameEffect;
  Ref<ParticleSystem> sps;
  Ref<GameManager> gameManager;
  float speedCor = 0.0f;
  float angleSpeed = 0.0f;
  float speedTimer = 0.0f;
  float maxSpeedAchiev = 0.0f;

  bool isGasPush = false;
  bool isTurnLeft = false;
  bool isTurnRight = false;
  bool isGo = false;
  bool boostActive = false;
  bool noFuel = false;
  bool isShowResult = false;
  bool gameOver = false;
  bool firstRot = false;
  bool isRoof = false;
  bool isFinish = false;
  bool isRec = false;
  bool endRace = false;
  std::string cause;

  LocalizedText causeFuel;
  LocalizedText causeBreak;
  LocalizedText causeSun;
  LocalizedText causeTooSlow;
  LocalizedText causeFinish;
  LocalizedText trickText;

  // --- set-up, drive and frame step ---
  void Awake() override;
  void Start() override;
  void GetUpgrade();
  void GetMapBalance();
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void GetBoost();
  // A held boost burns: never past the finish, and only with enough in the tank to
  // start a burn or to go on with one.
  bool CanBurnBoost() const;
  void RecBoost();
  void StopBoostSound();

  // --- buttons and gauges ---
  void GasButtonDown();
  void GasButtonUp();
  void TurnLeftButtonDown();
  void TurnLeftButtonUp();
  void TurnRightButtonDown();
  void TurnRightButtonUp();
  void ShowSpeed(float speed);
  void ShowFuel();
  void ShowBoost();
  void UpdateTopSpeedTimer();
  void GetSmoke(bool on);
  void StopSmokeEffect();

  // --- the end of a run ---
  // Starts the result sequence with that title; only the first one of a run counts.
  void ShowResult(const std::string& title);
  void TooSlowResult();
  void SunHasSet();
  void GetFinishResult();
  // Lifts a flipped car upright at the cost of a life.
  void ResCar();
  void ShowRecButton();
  // Back to the start position (rotation and velocity kept).
  void Restart();
  // The closing sequence after the last stage of the game.
  void GameDone();
  Sequence FinishScene();
  void Exit();
  // Refuel ("Petrol"), the stage end of the last stage ("TheEnd"), a fall from the
  // bridge ("BridgeFall": a new run).
  void OnTriggerEnter(Collider& other) override;

  // The car's horizontal and vertical velocity (0 without a body).
  Vec2 BodyVelocity() const;

 private:
  Sequence ResultSequence(std::string title);
  void WriteMotors();
  void SetMotorsOn(bool on, int jointCount);
  void CountTrick();
  void FollowGasWithEngineLoudness(float dt);
  void PlayPetrolPickupSound(const GameObject& petrol);
  const GameObject* lastPetrolHeard_ = nullptr;  // compared only, never followed
  // Stores 1 under "Achiev" + id, reports it and saves.
  void ReportFeat(int id);
};
