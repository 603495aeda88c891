#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A limb solver on an animated body: after the animation has posed the frame, it
// turns the limb's two bones so that the limb's end reaches the target, blended with
// the animated pose by `weight` (0 leaves the animation alone, 1 reaches fully).
// Runs in LateUpdate, so it sees the pose the animator wrote in Update.
//
// `upper` is the root bone, `lower` a child of it, `effector` the end point (a
// child of `lower`). The bone lengths and the rest directions of the bones come
// from where the three stand when the solver first runs.
class LimbSolver2D final : public Component {
 public:
  Ref<GameObject> upper;
  Ref<GameObject> lower;
  Ref<GameObject> effector;
  Ref<GameObject> target;
  float weight = 1.0f;  // 0..1
  bool bendPositive = false;

  void LateUpdate() override;

 private:
  void Measure();

  bool measured_ = false;
  float upperLength_ = 0.0f;
  float lowerLength_ = 0.0f;
  // Degrees between each bone's own x axis and the direction to its child.
  float upperRest_ = 0.0f;
  float lowerRest_ = 0.0f;
};
