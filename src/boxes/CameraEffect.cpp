/*
 * Looks the scene camera up by its tag on both use and cancel, playing one clip to start the shake
 * and another to end it. Without a camera or its Animation nothing plays, but the effect still
 * registers.
 */
#include "boxes/CameraEffect.h"

#include <string>

#include "platform/animation/Animation.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {
Animation* CameraAnimation() {
  GameObject* camera = SceneManager::GetActiveScene().FindWithTag("SceneCamera");
  return camera ? camera->GetComponent<Animation>() : nullptr;
}
}  // namespace

void CameraEffect::Use() {
  if (Animation* animation = CameraAnimation()) {
    animation->Play(animation->clips.empty() ? std::string(kShake) : animation->clips.front());
  }
  Register();
}

void CameraEffect::CancelUse() {
  // The ending clip has a fixed name, whichever clip Use picked.
  if (Animation* animation = CameraAnimation()) animation->Play(kSteady);
}
