#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Takes the race controls away while a window is up: after each frame, while any
// of `windows` is shown, every object of `hide` is hidden (no drawing, no touch, no
// key), and when the last window goes they come back, each only if it was shown
// before. So a result or pause window never has a gas pedal or a rocket button
// lying over it, and nothing under the window can be pressed by mistake.
class HideUnderWindows final : public Component {
 public:
  std::vector<Ref<GameObject>> windows;
  std::vector<Ref<GameObject>> hide;

  void LateUpdate() override;

 private:
  bool covered_ = false;
  std::vector<Ref<GameObject>> hidden_;  // the ones this hid, to show again
};
