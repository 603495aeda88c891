#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CameraMoving;

// A background layer that follows a share of the camera's movement and jumps by
// its own width once the camera has passed it, so a few copies cover an endless road.
class Paralax final : public Component {
 public:
  Ref<CameraMoving> cam;
  float parallaxEffectx = 0.5f;  // 1 moves with the camera, 0 stays in the world
  float parallaxEffecty = 0.0f;
  float startposx = 0.0f;
  float startposy = 0.0f;
  float length = 0.0f;  // the width of the layer's sprite bounds

  void Start() override;
  void Update() override;
};
