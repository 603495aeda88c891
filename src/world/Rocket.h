#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/scene/Component.h"

// A rocket: flies `speed` units per physics step along `dir` in its own axes (so
// along the heading of the car that fired it) and blows apart the first zombie body
// it enters. One that meets none flies on.
class Rocket final : public Component {
 public:
  float speed = 0.5f;
  Vec2 dir{1.0f, 0.0f};
  std::string explosionR;  // the explosion's template

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
};
