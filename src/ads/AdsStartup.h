#pragma once

#include "platform/scene/Component.h"

// Brings the ad service up when its scene starts (the start scene, so every later
// scene finds it ready).
class AdsStartup final : public Component {
 public:
  void Start() override;
};
