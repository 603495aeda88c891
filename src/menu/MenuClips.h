#pragma once

#include <string>

#include "common/Sequence.h"
#include "platform/scene/Ref.h"

class Component;
class GameObject;

// How a menu window follows the clips it plays. A clip that shows a window
// ("ShowWin", "Lock", "SelectStage"...) activates it first; one that hides it
// ("HideWin", "UnLock", "HideStage"...) lets it fade and then deactivates it, so a
// faded window neither draws nor catches a touch meant for what lies under it.
namespace MenuClips {

// Whether `clip` is one that leaves its window hidden.
bool Hides(const std::string& clip);

// Plays `clip` on the object's Animation (a warning when it has none). A showing
// clip activates the object; a hiding one starts, on `owner`, the wait after which
// the object is deactivated unless something was played on it since.
void Play(Component& owner, const Ref<GameObject>& window, const std::string& clip);
void Play(Component& owner, GameObject* window, const std::string& clip);

// Activates or deactivates an object the scene may have left out.
void SetActive(const Ref<GameObject>& object, bool active);

}  // namespace MenuClips
