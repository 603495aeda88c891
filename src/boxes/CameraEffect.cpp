#include "boxes/CameraEffect.h"

#include <string>

#include "platform/Animation.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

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
  if (Animation* animation = CameraAnimation()) animation->Play(kSteady);
}
