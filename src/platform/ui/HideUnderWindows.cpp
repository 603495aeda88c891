/*
 * Compares the windows' state with the last known one at each LateUpdate and switches objects only
 * when it flips.
 */
#include "platform/ui/HideUnderWindows.h"

#include "platform/scene/GameObject.h"

void HideUnderWindows::LateUpdate() {
  bool covered = false;
  for (const Ref<GameObject>& window : windows) {
    if (window && window->activeInHierarchy()) covered = true;
  }
  if (covered == covered_) return;
  covered_ = covered;
  if (covered) {
    hidden_.clear();
    for (const Ref<GameObject>& object : hide) {
      // Tests the object's own flag, so one under an inactive parent is also switched off and
      // recorded.
      if (!object || !object->activeSelf()) continue;
      object->SetActive(false);
      hidden_.push_back(object);
    }
    return;
  }
  for (const Ref<GameObject>& object : hidden_) {
    if (object) object->SetActive(true);
  }
  hidden_.clear();
}
