#pragma once

#include <vector>

#include "common/Vec2.h"
#include "platform/scene/Ref.h"

class GameObject;
class Scene;
class Transform;

// For as long as it lives, every moving body of the scene stands at its pose a
// fraction of the way from the start of the last physics step to its end; the
// exact transforms come back when it goes. The window draws in between, so that
// physics at its fixed step looks smooth on a display of any rate.
class InterpolatedPoses final {
 public:
  InterpolatedPoses(const Scene& scene, float fraction);
  ~InterpolatedPoses();
  InterpolatedPoses(const InterpolatedPoses&) = delete;
  InterpolatedPoses& operator=(const InterpolatedPoses&) = delete;

 private:
  struct Saved {
    Ref<GameObject> object;
    Vec2 localPosition;
    float localRotation;
  };
  std::vector<Saved> saved_;
};
