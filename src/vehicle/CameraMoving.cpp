/*
 * Eases the camera toward a point at a fixed offset from the target, then pulls it along if the
 * target has come too near the edge of the view. StartCam replaces the scene's offsets with ones
 * measured on the spot; the physics step follows them, and both it and the late step end in the
 * same clamp.
 */
#include "vehicle/CameraMoving.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace {
constexpr float kNarrowestAspect = 4.0f / 3.0f;
constexpr float kRiseAtStart = 5.0f;  // metres the camera sits higher over the car than placed in the scene
}  // namespace

CameraMoving::CameraMoving() { RegisterMethod("StartCam", [this] { StartCam(); }); }

void CameraMoving::StartCam() {
  if (!target) return;
  const Vec2 targetPosition = target->transform().position();
  const Vec2 camera = transform().position();
  oldPositionx = targetPosition.x;
  oldPositiony = targetPosition.y;
  // Camera at x 10, target at 4, shift 3: the offset is 3.
  camstartx = camera.x - targetPosition.x - targetShift;
  camstarty = camera.y - targetPosition.y + kRiseAtStart;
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
  // A 0.02 s step at smoothing 5 closes a tenth of the gap; the cap at 1 keeps a long step from
  // overshooting.
  const float rate = std::clamp(Time::DeltaTime() * smoothing, 0.0f, 1.0f);
  transform().SetPosition(position + (destPoint - position) * rate);
  KeepTargetInView();
}

// After the frame's physics steps too: the step that follows the follow moves the
// car on, by metres a step when it flies.
void CameraMoving::LateUpdate() { KeepTargetInView(); }

void CameraMoving::KeepTargetInView() {
  if (!target || !(keepInView > 0.0f)) return;
  const Camera* camera = gameObject().GetComponent<Camera>();
  if (!camera) return;
  const Vec2 targetPosition = target->transform().position();
  const Vec2 half = camera->HalfExtents(kNarrowestAspect);
  // A margin larger than the half view gives 0, which centres the camera on the target and keeps
  // the clamp's lower bound from passing its upper one.
  const Vec2 slack{std::max(0.0f, half.x - keepInView), std::max(0.0f, half.y - keepInView)};
  Vec2 position = transform().position();
  position.x = std::clamp(position.x, targetPosition.x - slack.x, targetPosition.x + slack.x);
  position.y = std::clamp(position.y, targetPosition.y - slack.y, targetPosition.y + slack.y);
  transform().SetPosition(position);
}
