#pragma once

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Keeps the scene camera on the car with a fixed offset and smoothing, and never
// lets the car leave the view.
class CameraMoving final : public Component {
 public:
  CameraMoving();

  // --- scene values ---
  Ref<GameObject> target;     // the car manager points it at the driven car
  float smoothing = 5.0f;     // follow rate per second
  float camstartx = 0.0f;     // the camera's offset from the target
  float camstarty = 0.0f;
  float targetShift = 3.0f;
  bool stopCamHor = false;    // hold the camera's x
  // However fast the target flies (moon gravity, a long jump), it stays at least
  // this far (metres) inside the view; 0 or less lets the smoothing lag freely.
  // The view's width is taken at the narrowest screen the game supports (4:3).
  float keepInView = 1.5f;

  // --- own state ---
  Vec2 destPoint;
  float saveDestPointX = 0.0f;
  float oldPositionx = 0.0f;
  float oldPositiony = 0.0f;

  // Takes the offsets from where the camera and the target stand now.
  void StartCam();
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void KeepTargetInView();
};
