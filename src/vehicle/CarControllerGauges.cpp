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
  speedCor += (speed - speedCor) * std::clamp(2.0f * dt, 0.0f, 1.0f);
  speedCor = std::clamp(speedCor, 0.0f, 20.0f);
  // A tilted car reads faster: the horizontal speed over the cosine of the tilt.
  const float cosine = std::clamp(std::cos(angleCar * (3.14159265358979f / 180.0f)), 0.7f, 1.0f);
  const float factor = 1.0f / cosine;
  const float angle = std::clamp(130.0f - 10.0f * speedCor * factor, -140.0f, 130.0f);
  if (speedArrow) speedArrow->transform().localRotation = angle;
  angleSpeed = angle;
}

void CarController::ShowFuel() {
  fuel = std::clamp(fuel, 0.0f, 100.0f);
  if (fuelArrow) fuelArrow->transform().localRotation = 30.0f - fuel;
  if (!endFuel) return;
  if (fuel != 0.0f) {
    endFuel->SetActive(fuel < 15.0f);
  } else if (auto* animation = endFuel->GetComponent<Animation>()) {
    animation->Play("EndFuel2");
  }
}

void CarController::ShowBoost() {
  boost = std::clamp(boost, 0.0f, 190.0f);
  if (boostArrow) boostArrow->transform().localRotation = 120.0f - boost;
  if (endBoost) endBoost->SetActive(boost < 60.0f);
}

void CarController::UpdateTopSpeedTimer() {
  if (angleSpeed >= -100.0f) {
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
  if (BodyVelocity().x < 1.0f && on) {
    sps->Play();
  } else {
    sps->Stop();
  }
}

void CarController::StopSmokeEffect() {
  if (sps) sps->Stop();
}
