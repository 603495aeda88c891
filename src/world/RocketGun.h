#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Image;

// The rocket launcher: the rocket button fires one rocket along the car's heading,
// then the launcher reloads for three seconds (presses meanwhile are ignored) while
// the indicator's fill runs from full to empty.
class RocketGun final : public Component {
 public:
  RocketGun();

  static constexpr float kReloadSeconds = 3.0f;

  std::string rocket;  // the rocket's template
  Ref<GameObject> startPoint;
  Ref<Image> recRocket;
  float recTime = 0.0f;  // seconds of reload left

  void Update() override;
  // Bound to the rocket button ("StartRocket"). A launcher on a car that is not
  // driven (its object inactive) does nothing.
  void StartRocket();
};
