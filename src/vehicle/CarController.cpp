/*
 * Prepares the player's car for a run: it gathers the joints, sounds and effects, adds the garage
 * upgrades to the scene's values, and picks the map's fuel use and the car's push factor. The
 * order in Start matters, because the upgraded fuel, boost and top speed are copied as the run's
 * starting values only after the upgrades are in. The drive step then works on these members.
 * Strength, startSpeed and grounded are class-wide and outlive a car, so they have a reset of
 * their own.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "garage/SnapScrolling.h"
#include "menu/Settings.h"
#include "persistence/MapRoster.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "race/GameManager.h"
#include "world/Ragdoll.h"
#include "world/TriggerLayers.h"
#include "world/Weapon.h"

namespace {
// The garage's upgrades, per level bought of the selected car.
constexpr float kAccelPerSuspension = 0.15f;        // per second, on top of the scene's accel
constexpr float kConsumptionPerSuspension = -0.3f;  // fuel a second of gas
constexpr float kSpeedPerLevel = -0.8f;             // motor degrees a second (negative forward)
constexpr float kBoostPerLevel = 350.0f;            // boost units
constexpr int kDaylightPerLifeBase = 10;            // daylight a used life costs...
constexpr int kDaylightPerLifePerRecovery = 2;      // ...less this for each recovery level
constexpr float kRoadFrictionBase = 0.5f;           // the road's friction: this plus the tyre level
constexpr float kHitTimeBase = 1.0f;                // seconds a fresh zombie keeps colliding with the car...
constexpr float kHitTimePerDefence = -0.4f;         // ...shortened by each defence level
// The map's fuel use for a map or stage outside the table; the cars whose engines
// push the body harder on the gas (car 8, then car 7).
constexpr float kFallbackFuelUse = 0.4f;
constexpr int kStrongestCar = 8;
constexpr float kStrongestCarPush = 1.5f;
constexpr int kStrongCar = 7;
constexpr float kStrongCarPush = 1.25f;
constexpr float kStartPitch = 0.3f;  // the engine's pitch as the race opens
constexpr float kFullStrength = 100.0f;
}  // namespace

Instance<CarController> CarController::instance;
float CarController::strength = kFullStrength;
float CarController::startSpeed = 0.0f;
bool CarController::grounded = false;

CarController::CarController()
    : causeFuel("Out of fuel", "Le carburant s'est épuisé", "Sprit ist ausgegangen", "Il carburante è finito",
                "燃料がなくなった", "Skończyło się paliwo", "Combustível acabou", "Топливо закончилось",
                "Se acabó el combustible"),
      causeBreak("Car broke down", "La voiture est tombée en panne", "Das Auto ist kaputt gegangen",
                 "La macchina si è rotta", "車が故障した", "Samochód się popsuł", "O carro avariou - se",
                 "Машина сломалась", "El coche se ha averiado"),
      causeSun("The sun has set", "Coucher de soleil", "Sonnenuntergang", "Tramonto", "日没", "Zachód słońca",
               "Pôr do sol", "Солнце зашло", "Atardecer"),
      causeTooSlow("Too slow!", "Trop lent!", "Zu langsam!", "Troppo lento!", "遅すぎる", "Za wolno!", "Muito devagar!",
                   "Слишком медленно!", "¡Demasiado lento!"),
      causeFinish("Stage completed!", "Étape terminée!", "Stufe abgeschlossen", "Fase completata!", "ステージ完了！",
                  "Etap zakończony!", "Etapa concluída!", "Этап завершён!", "¡Etapa completada!"),
      trickText("Acrobatically!", "Acrobatiquement!", "Akrobatisch!", "Acrobatica!", "乱暴に！", "Akrobatycznie!",
                "Acrobaticamente!", "Акробатично!", "¡Acrobaticamente!") {
  // Invoke and CancelInvoke name their method by string, so a name used there has to match one
  // registered here letter for letter. A registered call takes no arguments, which is why GetSmoke
  // has one entry for each value of its flag.
  RegisterMethod("StopBoostSound", [this] { StopBoostSound(); });
  RegisterMethod("TooSlowResult", [this] { TooSlowResult(); });
  RegisterMethod("GetFinishResult", [this] { GetFinishResult(); });
  RegisterMethod("RecBoost", [this] { RecBoost(); });
  RegisterMethod("SunHasSet", [this] { SunHasSet(); });
  RegisterMethod("GasButtonDown", [this] { GasButtonDown(); });
  RegisterMethod("GasButtonUp", [this] { GasButtonUp(); });
  RegisterMethod("TurnLeftButtonDown", [this] { TurnLeftButtonDown(); });
  RegisterMethod("TurnLeftButtonUp", [this] { TurnLeftButtonUp(); });
  RegisterMethod("TurnRightButtonDown", [this] { TurnRightButtonDown(); });
  RegisterMethod("TurnRightButtonUp", [this] { TurnRightButtonUp(); });
  RegisterMethod("GetSmoke(true)", [this] { GetSmoke(true); });
  RegisterMethod("GetSmoke(false)", [this] { GetSmoke(false); });
  RegisterMethod("StopSmokeEffect", [this] { StopSmokeEffect(); });
  RegisterMethod("ResCar", [this] { ResCar(); });
  RegisterMethod("ShowRecButton", [this] { ShowRecButton(); });
  RegisterMethod("Restart", [this] { Restart(); });
  RegisterMethod("GameDone", [this] { GameDone(); });
  RegisterMethod("Exit", [this] { Exit(); });
}

void CarController::Awake() {
  // The first car to wake keeps the instance; a later one leaves before it publishes itself or
  // reads its rotation.
  if (instance) return;
  instance.Publish(this);
  rotation = transform().rotation();
}

void CarController::Start() {
  startPosition = transform().position();
  if (boostEffect && boostEffect->transform().childCount() > 0) {
    flameEffect = &boostEffect->transform().GetChild(0)->gameObject();
  }
  if (smokeEffect) sps = smokeEffect->GetComponent<ParticleSystem>();

  // Emptied first, so a repeated Start does not list the joints twice. The order the joints are
  // found in is a rule: 0 is the front wheel, 1 the back, 2 the optional third, and WriteMotors
  // sends the motors back by the same index.
  wheelJoints.clear();
  for (WheelJoint2D* joint : gameObject().GetComponents<WheelJoint2D>()) wheelJoints.emplace_back(joint);
  rb = gameObject().GetComponent<Rigidbody2D>();
  // The whole motor is copied because WriteMotors later writes the whole motor back: the drive
  // changes only motorSpeed, and the other settings have to survive the round trip. A car with
  // fewer joints keeps default motors, which are not written anywhere.
  if (wheelJoints.size() >= 1 && wheelJoints[0]) frontWheel = wheelJoints[0]->motor();
  if (wheelJoints.size() >= 2 && wheelJoints[1]) backWheel = wheelJoints[1]->motor();
  if (wheelJoints.size() >= 3 && wheelJoints[2]) backWheel2 = wheelJoints[2]->motor();

  carSound = gameObject().GetComponent<AudioSource>();
  if (boostEffect && boostEffect->transform().childCount() > 1) {
    boostSound = boostEffect->transform().GetChild(1)->gameObject().GetComponent<AudioSource>();
  }

  static constexpr int kIgnoredLayerPairs[][2] = {{6, 7}, {9, 0}, {9, 7}, {9, 8}, {0, 10},
                                                  {8, 15}, {7, 15}, {6, 6}, {6, 15}};
  // These pairs are set on the physics world, not on this car. A layer paired with itself, as in
  // {6, 6}, stops its own members from colliding with each other.
  for (const auto& pair : kIgnoredLayerPairs) Physics2D::IgnoreLayerCollision(pair[0], pair[1], true);
  TriggerLayers::IgnoreUnheardOverlaps();

  if (carSound) {
    if (PlayerPrefs::GetFloat(PrefKeys::kSound) == 0.0f) carSound->volume = 0.0f;
    if (!Settings::noSound) carSound->volume = 1.0f;
  }
  gameManager = GameManager::instance.get();
  maxSpeedAchiev = static_cast<float>(StoredValues::Count(PrefKeys::Achiev(2)));
  // Adds to the scene's values in place, so a second call on the same car would count the upgrades
  // twice.
  GetUpgrade();
  // Taken after the upgrades, so they describe the upgraded car. Boost refills only while it is
  // below startBoost: a scene value of 100 with two boost levels starts at 800 and refills toward
  // 800, not 100.
  startFuel = fuel;
  startBoost = boost;
  startSpeed = maxSpeed;
  // Below the idle pitch, so the drive's easing makes the engine rise to idle as the race opens.
  if (carSound) carSound->pitch = kStartPitch;
  GetMapBalance();
}

void CarController::GetUpgrade() {
  const int car = StoredValues::SelectedCar();
  // Without a save manager the car keeps its scene values, and the daylight cost, road friction,
  // weapon count and hit time stay as they were.
  if (!saveLoadManager) return;
  saveLoadManager->LoadData();
  const LoadData& upgrades = saveLoadManager->dataLoad;
  // The selected car's level in one upgrade list. A missing list, or one too short for this car,
  // reads as level 0, so the sums below need no checks of their own.
  auto at = [car](const auto& values) {
    using Value = typename std::decay_t<decltype(*values)>::value_type;
    return values && car >= 0 && car < static_cast<int>(values->size()) ? (*values)[static_cast<std::size_t>(car)]
                                                                        : Value{};
  };
  accel += at(upgrades.upSusp) * kAccelPerSuspension;
  // The factor is negative, so levels save fuel: a use of 10 at level 5 becomes 8.5 a second.
  consuption += at(upgrades.upSusp) * kConsumptionPerSuspension;
  // Forward is negative, so a negative step raises the top speed: -2000 at level 10 becomes -2008.
  maxSpeed += static_cast<float>(at(upgrades.upSpeed)) * kSpeedPerLevel;
  fuel += static_cast<float>(at(upgrades.upTank));
  boost += at(upgrades.upBoost) * kBoostPerLevel;
  boostRec += at(upgrades.upRecovery);
  if (GameManager::instance) {
    // Assigned, not added: recovery level 3 makes a used life cost 10 - 2 * 3 = 4.
    GameManager::instance->timeStep = kDaylightPerLifeBase - kDaylightPerLifePerRecovery * at(upgrades.upRecovery);
  }
  if (GameObject* ground = scene().FindWithTag("Ground")) {
    Collider* road = ground->GetComponent<Collider>();
    // The material is shared, so the new friction reaches every collider that uses it. It is set
    // outright, so repeated runs do not pile it up: tyre level 2 gives 2.5.
    if (road && road->sharedMaterial()) road->sharedMaterial()->SetFriction(at(upgrades.upTire) + kRoadFrictionBase);
  }
  Weapon::patronCount = at(upgrades.upWeapon);
  Ragdoll::colTime = static_cast<float>(at(upgrades.upDefence)) * kHitTimePerDefence + kHitTimeBase;
}

void CarController::GetMapBalance() {
  // Fuel use per map and stage (MapRoster; the last column for every later stage).
  const int map = GameManager::instance ? GameManager::instance->curMap : 0;
  const int stage = GameManager::instance ? GameManager::instance->curStage : 0;
  // The roster is asked for curMap + 1, so map 0 looks up 1. The stage test keeps a negative stage
  // from turning into a huge index in the cast; it takes the fallback instead.
  if (const MapRoster::Map* row = MapRoster::Find(map + 1); row && stage >= 0) {
    consK = row->fuelUse[static_cast<std::size_t>(std::min(stage, MapRoster::kSlots - 1))];
  } else {
    consK = kFallbackFuelUse;
  }
  const int carId = SnapScrolling::selectedCarID;
  // Multiplies the gas push on the balance body: with maxSpeedT at -2000, car 8 is pushed with
  // 3000, car 7 with 2500 and the others with 2000.
  corSpeed = carId == kStrongestCar ? kStrongestCarPush : (carId == kStrongCar ? kStrongCarPush : 1.0f);
}

Vec2 CarController::BodyVelocity() const { return rb ? rb->velocity() : Vec2{}; }

void CarController::LateUpdate() {
  // Set again each frame, after the updates, so the effect does not turn with the car.
  if (carEffect) carEffect->transform().SetRotation(rotation);
}

void CarController::ResetClassWideState() {
  // Has to match the initial values given to these statics above. The published instance is left
  // alone.
  strength = kFullStrength;
  startSpeed = 0.0f;
  grounded = false;
}
