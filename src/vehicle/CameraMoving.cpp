#include "vehicle/CameraMoving.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
constexpr float kNarrowestAspect = 4.0f / 3.0f;
}  // namespace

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
  Vec2 next = position + (destPoint - position) * rate;
  if (keepInView > 0.0f) {
    if (const Camera* camera = gameObject().GetComponent<Camera>()) {
      const Vec2 half = camera->HalfExtents(kNarrowestAspect);
      const Vec2 slack{std::max(0.0f, half.x - keepInView), std::max(0.0f, half.y - keepInView)};
      next.x = std::clamp(next.x, targetPosition.x - slack.x, targetPosition.x + slack.x);
      next.y = std::clamp(next.y, targetPosition.y - slack.y, targetPosition.y + slack.y);
    }
  }
  transform().SetPosition(next);
}
