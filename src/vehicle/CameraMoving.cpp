#include "vehicle/CameraMoving.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

CameraMoving::CameraMoving() { RegisterMethod("StartCam", [this] { StartCam(); }); }

void CameraMoving::StartCam() {
  if (!target) return;
  const Vec2 targetPosition = target->transform().position();
  const Vec2 camera = transform().position();
  oldPositionx = targetPosition.x;
  oldPositiony = targetPosition.y;
  camstartx = camera.x - targetPosition.x - targetShift;
  camstarty = camera.y - targetPosition.y + 5.0f;
}

void CameraMoving::FixedUpdate() {
  if (!target) return;
  const Vec2 targetPosition = target->transform().position();
  if (!stopCamHor) {
    destPoint = {targetPosition.x + camstartx, targetPosition.y + camstarty};
    saveDestPointX = targetPosition.x;
  } else {
    destPoint = {saveDestPointX, targetPosition.y + camstarty};
  }
  const Vec2 position = transform().position();
  const float rate = std::clamp(Time::DeltaTime() * smoothing, 0.0f, 1.0f);
  transform().SetPosition(position + (destPoint - position) * rate);
}
