// The car's physics step, frame step and boost state.
#include <algorithm>
#include <cmath>

#include "achievements/Achievements.h"
#include "boxes/NoticeUI.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "vehicle/Boost.h"
#include "vehicle/CarController.h"

namespace {
// The drive's tuning. `c` below is the selected car's id (0..9): later cars are
// heavier, so their spin, braking, drag, tilt and boost forces grow with it.
// Forces are newtons; torques are newton-metres per second of step, applied
// multiplied by the step (dt); angles are degrees; speeds metres a second.
constexpr float kAirSpinMinAngle = 30.0f;    // boost held in the air, nose up between these
constexpr float kAirSpinMaxAngle = 60.0f;
constexpr float kAirSpinTorque = 200000.0f;  // turns the nose forward (clockwise)
constexpr float kAirSpinPerCar = 0.3f;       // +30 % a car id
constexpr float kGasOverdrive = 1.2f;        // the back wheel's motor runs this far past the car's top speed
constexpr float kGasPushMaxSpeed = 30.0f;    // the balance body's gas push stops above this
constexpr float kFinishBrake = 3000.0f;      // past the finish, while still rolling forward
constexpr float kFinishBrakePerCar = 1000.0f;
constexpr float kCoastDrag = 1000.0f;        // neither gas nor boost held
constexpr float kCoastDragPerCar = 300.0f;
constexpr float kMovingSpeed = 1.0f;         // faster than this the car is on its way
constexpr float kStillSpeed = 0.1f;          // slower than this it stands
constexpr float kTooSlowSeconds = 7.0f;      // standing this long ends the run
constexpr float kTiltTorque = 150000.0f;
constexpr float kTiltPerCar = 0.12f;
constexpr float kBoostPush = 1000.0f;        // while burning, with the tank above CarController::kBoostMinimum
constexpr float kBoostPushPerCar = 800.0f;
constexpr float kFlippedAngle = 120.0f;      // tilted further than this either way the car is on its roof
constexpr float kFinishResultDelay = 1.0f;   // seconds from the finish to the result
// Tricks: a roll counts once the car was (nearly) upside down and comes back to level.
constexpr float kTrickUpsideDown = -175.0f;  // degrees, the roll's start
constexpr int kTrickLevel = 29;              // whole degrees either side of level that end it
// The engine's sound: its pitch (1 = the clip as recorded) eases to a target at a
// rate a second; its loudness follows the gas a little quicker than the pitch falls.
constexpr float kIdlePitch = 0.45f;
constexpr float kIdlePitchRate = 3.0f;
constexpr float kGasPitch = 1.0f;
constexpr float kGasPitchRate = 1.0f;
constexpr float kGasLoudness = 1.0f;
constexpr float kLoudnessRate = 4.0f;
constexpr float kBoostSoundTail = 1.0f;      // seconds a paused boost sound waits before it stops
// Dust behind the wheels: particles a second per metre a second of speed, and the most.
constexpr float kDustPerSpeed = 1.5f;
constexpr int kDustMaxRate = 25;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// An angle in degrees as [0, 360), the way the engine reports rotations.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

bool BoostHeld() { return Boost::instance && Boost::instance->isBoost; }
}  // namespace

void CarController::WriteMotors() {
  const JointMotor2D* motors[] = {&frontWheel, &backWheel, &backWheel2};
  for (std::size_t i = 0; i < wheelJoints.size() && i < 3; ++i) {
    if (wheelJoints[i]) wheelJoints[i]->SetMotor(*motors[i]);
  }
}

void CarController::SetMotorsOn(bool on, int jointCount) {
  for (std::size_t i = 0; i < wheelJoints.size() && i < static_cast<std::size_t>(jointCount); ++i) {
    if (wheelJoints[i]) wheelJoints[i]->SetUseMotor(on);
  }
}

void CarController::FixedUpdate() {
  if (!rb) return;
  const float dt = Time::DeltaTime();
  const float c = static_cast<float>(SnapScrolling::selectedCarID);
  const Vec2 velocity = rb->velocity();
  const float vx = velocity.x;
  const float vy = velocity.y;

  angleCar = Wrap360(transform().localRotation);

  const float worldAngle = Wrap360(transform().rotation());
  if (worldAngle > kAirSpinMinAngle && worldAngle < kAirSpinMaxAngle && BoostHeld() && !grounded) {
    rb->AddTorque(dt * (1.0f + kAirSpinPerCar * c) * -kAirSpinTorque);
  }

  // The front and third wheels follow the back wheel one step late.
  frontWheel.motorSpeed = backWheel.motorSpeed;
  backWheel2.motorSpeed = backWheel.motorSpeed;

  if (isGasPush && !isFinish) {
    maxSpeedT += (maxSpeed - maxSpeedT) * Clamp01(dt * accel);
    backWheel.motorSpeed = std::clamp(maxSpeedT * kGasOverdrive, maxSpeed, 0.0f);
    if (!isRoof && vx < kGasPushMaxSpeed && balanceGas) balanceGas->AddForce({-maxSpeedT * corSpeed, 0.0f});
  } else if (isFinish) {
    if (vx >= 0.0f) rb->AddForce({-kFinishBrake - kFinishBrakePerCar * c, 0.0f});
  } else if (!BoostHeld()) {
    if (wheelSpeed) maxSpeedT = wheelSpeed->angularVelocity();
    if (vx >= 0.0f) rb->AddForce({-kCoastDrag - kCoastDragPerCar * c, 0.0f});
  }

  WriteMotors();

  if (angleCar >= 180.0f) angleCar -= 360.0f;

  CountTrick();

  if (std::fabs(vx) > kMovingSpeed && !isGo && !isFinish) {
    isGo = true;
    if (tooSlow && tooSlow->enabled()) {
      tooSlow->gameObject().SetActive(false);
      CancelInvoke("TooSlowResult");
    }
  }
  if (vx > -kStillSpeed && vx < kStillSpeed && isGo && !noFuel && !isFinish) {
    isGo = false;
    if (tooSlow) {
      tooSlow->gameObject().SetActive(true);
      if (auto* animation = tooSlow->gameObject().GetComponent<Animation>()) animation->Play("TooSlow");
    }
    Invoke("TooSlowResult", kTooSlowSeconds);
  }

  const float tiltTorque = dt * (1.0f + kTiltPerCar * c) * kTiltTorque;
  if (isTurnLeft && !isFinish) rb->AddTorque(tiltTorque);
  if (isTurnRight && !isFinish) rb->AddTorque(-tiltTorque);

  if (boostActive && !isRoof && !isFinish && boost > kBoostMinimum && balanceGas) {
    balanceGas->AddForce({kBoostPushPerCar * c + kBoostPush, 0.0f});
  }

  if (!isGasPush || isFinish) {
    if (carSound) carSound->pitch += (kIdlePitch - carSound->pitch) * Clamp01(kIdlePitchRate * dt);
    SetMotorsOn(false, 3);
  } else if (carSound) {
    carSound->pitch += (kGasPitch - carSound->pitch) * Clamp01(kGasPitchRate * dt);
  }
  FollowGasWithEngineLoudness(dt);

  if (dust) dust->rateOverTime = static_cast<float>(std::clamp(static_cast<int>(vx * kDustPerSpeed), 0, kDustMaxRate));

  if (isGasPush && !isFinish) fuel -= dt * consuption * consK;

  if (fuel <= 0.0f && !isShowResult && !isFinish) {
    noFuel = true;
    isGasPush = false;
    if (fuelEnd) fuelEnd->gameObject().SetActive(true);
    if (vx <= kStillSpeed) {
      ShowResult(causeFuel[Localization::currentLanguage]);
      isShowResult = true;
    }
  }

  const bool flippedAndStill =
      (angleCar > kFlippedAngle || angleCar < -kFlippedAngle) && vx <= kStillSpeed && vy <= kStillSpeed;
  if (flippedAndStill) {
    if (GameManager::instance && GameManager::instance->countLife >= 1 && !isRec) {
      isRec = true;
    } else if (!isShowResult && !isRec) {
      cause = causeBreak[Localization::currentLanguage];
      isGasPush = false;
      ShowResult(cause);
      isShowResult = true;
    }
  } else {
    isRec = false;
  }

  if (isFinish) Invoke("GetFinishResult", kFinishResultDelay);
}

void CarController::CountTrick() {
  if (angleCar < kTrickUpsideDown) firstRot = true;
  const int level = static_cast<int>(angleCar);  // truncated toward zero
  if (!firstRot || level < -kTrickLevel || level > kTrickLevel) return;
  if (NoticeUI::instance) NoticeUI::instance->ShowTrickNotice(trickText[Localization::currentLanguage]);
  const int tricks = StoredValues::NextCount(PrefKeys::kTrickCount);
  PlayerPrefs::SetInt(PrefKeys::Achiev(11), tricks);
  if (Achievements::instance) Achievements::instance->CheckAchiev(11, tricks);
  PlayerPrefs::SetInt(PrefKeys::kTrickCount, tricks);
  PlayerPrefs::Save();
  firstRot = false;
}

void CarController::Update() {
  const float dt = Time::DeltaTime();
  ShowSpeed(BodyVelocity().x);
  ShowFuel();
  ShowBoost();
  GetBoost();
  if (boost < startBoost) boost += dt * static_cast<float>(boostRec);
  UpdateTopSpeedTimer();

  // A flipped, still car with lives left offers the rescue.
  if (isRec && resButton && !resButton->activeSelf()) ShowRecButton();
  // The race manager marks the sunset; the run ends on it once.
  if (GameManager::instance && GameManager::instance->isSunHasSet && !isShowResult) SunHasSet();
}

void CarController::GetBoost() {
  const float dt = Time::DeltaTime();
  if (BoostHeld() && CanBurnBoost()) {
    boost -= dt * boostCons;
    if (flameEffect && !flameEffect->activeSelf()) {
      flameEffect->SetActive(true);
      SetMotorsOn(false, 2);
    }
    if (boostSound && !boostSound->isPlaying()) {
      if (!Settings::noSound) boostSound->Play();
      CancelInvoke("StopBoostSound");
    }
    boostActive = true;
  } else {
    if (flameEffect && flameEffect->activeSelf()) {
      flameEffect->SetActive(false);
      SetMotorsOn(true, 2);
    }
    if (boostSound && boostSound->isPlaying()) {
      if (!Settings::noSound) boostSound->Pause();
      Invoke("StopBoostSound", kBoostSoundTail);
    }
    boostActive = false;
  }
}

bool CarController::CanBurnBoost() const { return !isFinish && (boostActive ? boost > 0.0f : boost > kBoostMinimum); }

void CarController::RecBoost() {
  if (boost < startBoost) boost += Time::DeltaTime() * static_cast<float>(boostRec);
}

void CarController::StopBoostSound() {
  if (!Settings::noSound && boostSound) boostSound->Stop();
}

void CarController::FollowGasWithEngineLoudness(float dt) {
  if (!carSound) return;
  // The engine roars under the gas and settles back when it is let go, so a tap on
  // the gas is heard as a push.
  const float target = isGasPush && !isFinish ? kGasLoudness : engineIdleLoudness;
  carSound->loudness += (target - carSound->loudness) * Clamp01(kLoudnessRate * dt);
}
