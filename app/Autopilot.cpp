#include "Autopilot.h"

#include <cmath>

#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "vehicle/CarController.h"

namespace {
// How far ahead (seconds) the tilt is judged, so the car does not swing past level.
constexpr float kTiltLookAhead = 0.3f;
// Degrees of tilt the autopilot lets be.
constexpr float kLevelBand = 8.0f;
// Boost only on fairly level ground: a boost on a steep climb flips the car.
constexpr float kBoostTilt = 15.0f;

Button* Control(const std::string& name) {
  GameObject* object = SceneManager::GetActiveScene().Find(name);
  return object ? object->GetComponent<Button>() : nullptr;
}
}  // namespace

void Autopilot::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) ReleaseAll();
}

void Autopilot::Hold(const std::string& control, bool held) {
  const bool holding = held_.count(control) > 0;
  if (held == holding) return;
  Button* button = Control(control);
  if (held) {
    if (!button) return;
    button->Press();
    held_.insert(control);
  } else {
    if (button) button->Release();
    held_.erase(control);
  }
}

void Autopilot::ReleaseAll() {
  const std::set<std::string> holding = held_;
  for (const auto& control : holding) Hold(control, false);
  held_.clear();
}

void Autopilot::Drive() {
  if (!enabled_) return;
  CarController* car = CarController::instance.get();
  if (!car || car->gameOver || car->isFinish) {
    ReleaseAll();
    return;
  }
  Hold("Gas", !car->noFuel);

  const float spin = car->rb ? car->rb->angularVelocity() : 0.0f;
  const float expected = car->angleCar + spin * kTiltLookAhead;
  Hold("TiltRight", expected > kLevelBand);
  Hold("TiltLeft", expected < -kLevelBand);

  const bool level = std::fabs(car->angleCar) < kBoostTilt;
  const bool hasBoost = car->boostActive ? car->boost > 5.0f : car->boost > 61.0f;
  Hold("Boost", CarController::grounded && level && hasBoost);
}
