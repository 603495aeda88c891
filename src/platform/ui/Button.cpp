#include "platform/ui/Button.h"

#include "platform/audio/AudioMixer.h"
#include "platform/scene/GameObject.h"

namespace {
Button::Observer& CurrentObserver() {
  static Button::Observer observer;
  return observer;
}
}  // namespace

void Button::SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

void Button::Press() {
  if (!interactable || held_ || !isActiveAndEnabled()) return;
  held_ = true;
  if (CurrentObserver()) CurrentObserver()(*this, true);
  // A button that does something on a click clicks under the finger; the pedals
  // (press and release only) stay quiet.
  if (!onClick.empty()) AudioMixer::Instance().PlayEvent("button");
  for (std::size_t i = 0; i < onPress.size() && !IsDestroyed(); ++i) onPress[i]();
}

void Button::Release() {
  if (!held_) return;
  held_ = false;
  if (CurrentObserver()) CurrentObserver()(*this, false);
  for (std::size_t i = 0; i < onRelease.size() && !IsDestroyed(); ++i) onRelease[i]();
  if (!interactable || IsDestroyed() || !isActiveAndEnabled()) return;
  for (std::size_t i = 0; i < onClick.size() && !IsDestroyed(); ++i) onClick[i]();
}
