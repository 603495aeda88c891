#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// The bomb of the bomb launcher: flies at 0.7 units per physics step to a point just
// above the zombie it was launched at, and blows up the first zombie body it enters.
// A bomb that arrives without meeting one stays where it arrived.
class Projectile final : public Component {
 public:
  std::string explosionGL;  // the explosion's template (it carries the blast sound)
  Ref<GameObject> zombie;   // the body it was launched at
  Vec2 targetPos;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  static constexpr float kStepDistance = 0.7f;
};
