#include "menu/MenuClips.h"

#include <array>
#include <string_view>

#include "common/Log.h"
#include "platform/animation/Animation.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr std::array<std::string_view, 5> kHidingClips{"HideWin", "HideExitWin", "HideStage", "HideBut", "UnLock"};

// Deactivates the window once its hiding clip has run, unless another clip was
// played on it meanwhile (the window was opened again).
Sequence DeactivateAfter(Ref<GameObject> window, Ref<Animation> animation, std::string clip, int plays) {
  co_await WaitSeconds(Animation::kClipSeconds);
  if (!window || !animation) co_return;
  if (animation->lastPlayed() == clip && animation->playCount(clip) == plays) window->SetActive(false);
}

}  // namespace

namespace MenuClips {

bool Hides(const std::string& clip) {
  for (std::string_view hiding : kHidingClips) {
    if (clip == hiding) return true;
  }
  return false;
}

void Play(Component& owner, GameObject* window, const std::string& clip) {
  if (!window) return;
  Animation* animation = window->GetComponent<Animation>();
  const bool hides = Hides(clip);
  if (!hides) window->SetActive(true);
  if (!animation) {
    Log::Warning(window->name + ": no Animation to play " + clip);
    if (hides) window->SetActive(false);
    return;
  }
  // A hidden window that is asked to hide again stays as it is.
  if (hides && !window->activeSelf()) return;
  animation->Play(clip);
  if (hides) owner.StartSequence(DeactivateAfter(Ref<GameObject>(window), Ref<Animation>(animation), clip,
                                                 animation->playCount(clip)));
}

void Play(Component& owner, const Ref<GameObject>& window, const std::string& clip) {
  Play(owner, window.get(), clip);
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace MenuClips
