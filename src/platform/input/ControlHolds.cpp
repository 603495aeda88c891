/*
 * Keeps one map from holder to button, so that Press goes out only for a button's first holder and
 * Release only after its last. Hold first lets go of the holder's former button, and LetAll runs
 * Let for each holder.
 */
#include "platform/input/ControlHolds.h"

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

void ControlHolds::Hold(const Holder& holder, Button& button) {
  if (HeldBy(holder) == &button) return;
  Let(holder);
  bool others = false;
  // Must run before the new entry is stored, or the button would always seem held already and
  // never be pressed.
  for (const auto& [who, held] : held_) others = others || held.get() == &button;
  held_[holder] = Ref<Button>(&button);
  if (!others) button.Press();
}

void ControlHolds::Let(const Holder& holder) {
  auto found = held_.find(holder);
  if (found == held_.end()) return;
  Button* button = found->second.get();
  // Erased before the scan below, which would otherwise find this very hold and skip the release.
  held_.erase(found);
  if (!button) return;
  for (const auto& [who, held] : held_) {
    if (held.get() == button) return;
  }
  button->Release();
}

void ControlHolds::LetAll() {
  // Let erases from held_, so the holders are copied first.
  std::vector<Holder> holders;
  for (const auto& [who, held] : held_) holders.push_back(who);
  for (const Holder& holder : holders) Let(holder);
}

Button* ControlHolds::HeldBy(const Holder& holder) const {
  auto found = held_.find(holder);
  return found == held_.end() ? nullptr : found->second.get();
}

Button* ControlHolds::FirstUsable(const Scene& scene, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    GameObject* object = scene.Find(name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (button && button->isActiveAndEnabled() && button->interactable) return button;
  }
  return nullptr;
}
