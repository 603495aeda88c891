// The car's button handlers, dashboard needles and the top-speed timer.
#include <algorithm>
#include <cmath>

#include "achievements/Achievements.h"
#include "persistence/PrefKeys.h"
#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"

namespace {
// The dashboard. Needle angles are degrees of the needle's local rotation
// (anticlockwise); the fuel and boost needles turn clockwise from their rest by a
// degree per unit in the tank.
constexpr float kSpeedFollowRate = 2.0f;    // the shown speed eases to the car's at this rate a second
constexpr float kShownSpeedMax = 20.0f;     // metres a second: the shown speed goes no higher
constexpr float kTiltCosineMin = 0.7f;      // a tilted car reads at most 1/0.7 times faster
constexpr float kSpeedNeedleRest = 130.0f;  // at standstill
constexpr float kSpeedNeedlePerSpeed = 10.0f;  // degrees per metre a second
constexpr float kSpeedNeedleStop = -140.0f;   // the far end of the dial
constexpr float kTopSpeedNeedle = -100.0f;  // past this the top-speed streak counts
constexpr float kTankMax = 100.0f;          // fuel units the gauge holds
constexpr float kFuelNeedleRest = 30.0f;    // at an empty tank
constexpr float kLowFuel = 15.0f;           // below this the low-fuel light shows
constexpr float kBoostTankMax = 190.0f;     // boost units the gauge holds
constexpr float kBoostNeedleRest = 120.0f;  // at an empty boost tank
constexpr float kSmokeBelowSpeed = 1.0f;    // metres a second: slower than this the held gas smokes
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}  // namespace

void CarController::GasButtonDown() {
  if (GameManager::instance) GameManager::instance->StartRace();
  if (noFuel) {
    if (fuelEnd) fuelEnd->gameObject().SetActive(true);
  } else {
    isGasPush = true;
  }
}

void CarController::GasButtonUp() { isGasPush = false; }

void CarController::TurnLeftButtonDown() {
  isTurnLeft = true;
  isTurnRight = false;
}

void CarController::TurnLeftButtonUp() { isTurnLeft = false; }

void CarController::TurnRightButtonDown() {
  isTurnLeft = false;
  isTurnRight = true;
}

void CarController::TurnRightButtonUp() { isTurnRight = false; }

void CarController::ShowSpeed(float speed) {
  const float dt = Time::DeltaTime();
  speedCor += (speed - speedCor) * std::clamp(kSpeedFollowRate * dt, 0.0f, 1.0f);
  speedCor = std::clamp(speedCor, 0.0f, kShownSpeedMax);
  // A tilted car reads faster: the horizontal speed over the cosine of the tilt.
  const float cosine = std::clamp(std::cos(angleCar * kRadiansPerDegree), kTiltCosineMin, 1.0f);
  const float factor = 1.0f / cosine;
  const float angle =
      std::clamp(kSpeedNeedleRest - kSpeedNeedlePerSpeed * speedCor * factor, kSpeedNeedleStop, kSpeedNeedleRest);
  if (speedArrow) speedArrow->transform().localRotation = angle;
  angleSpeed = angle;
}

void CarController::ShowFuel() {
  fuel = std::clamp(fuel, 0.0f, kTankMax);
  if (fuelArrow) fuelArrow->transform().localRotation = kFuelNeedleRest - fuel;
  if (!endFuel) return;
  if (fuel != 0.0f) {
    endFuel->SetActive(fuel < kLowFuel);
  } else if (auto* animation = endFuel->GetComponent<Animation>()) {
    animation->Play("EndFuel2");
  }
}

void CarController::ShowBoost() {
  boost = std::clamp(boost, 0.0f, kBoostTankMax);
  if (boostArrow) boostArrow->transform().localRotation = kBoostNeedleRest - boost;
  if (endBoost) endBoost->SetActive(boost < kBoostMinimum);
}

void CarController::UpdateTopSpeedTimer() {
  if (angleSpeed >= kTopSpeedNeedle) {
    speedTimer = 0.0f;
    return;
  }
  speedTimer += Time::DeltaTime();
  // Each level once over all runs: 1, 3 and 5 seconds of the streak.
  static constexpr struct {
    float seconds;
    float before;
    float reached;
  } kLevels[] = {{1.0f, 0.0f, 1.0f}, {3.0f, 1.0f, 3.0f}, {5.0f, 3.0f, 5.0f}};
  for (const auto& level : kLevels) {
    if (speedTimer >= level.seconds && maxSpeedAchiev == level.before) {
      const int whole = static_cast<int>(speedTimer);
      PlayerPrefs::SetInt(PrefKeys::Achiev(2), whole);
      PlayerPrefs::Save();
      if (Achievements::instance) Achievements::instance->CheckAchiev(2, whole);
      maxSpeedAchiev = level.reached;
    }
  }
}

void CarController::GetSmoke(bool on) {
  if (!smokeEffect || !sps) return;
  if (BodyVelocity().x < kSmokeBelowSpeed && on) {
    sps->Play();
  } else {
    sps->Stop();
  }
}

void CarController::StopSmokeEffect() {
  if (sps) sps->Stop();
}
