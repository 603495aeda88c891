#pragma once

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Keeps the activation watchers' trigger area on the player's view: before each
// physics step it moves its object to the target's position (the scene camera) plus
// an offset. The area is a body of its own, because Box2D only reports overlaps that
// involve a moving body; teleporting it keeps its velocity at zero.
class FollowView final : public Component {
 public:
  Ref<GameObject> target;
  Vec2 offset;

  void Start() override;
  void FixedUpdate() override;
};
