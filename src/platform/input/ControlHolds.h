#pragma once

// The input room (platform/input): player input turned into button presses.
// ControlHolds (below) is who holds which button; KeyBindings, PadBindings and
// GamepadRouter map keys and controllers to buttons, PointerRouter and ScrollDrags
// take the mouse and fingers, FocusNavigator moves a focus between buttons,
// TextEntry types into fields. It names no windowing library: the window loop feeds
// it events from platform/system's WindowHost.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"

class Button;
class Scene;

// Who holds which button down: a key, the mouse or a finger. A button pressed by two
// holders (a finger and a key) comes up when the last of them lets go, so one
// releasing does not cut the other's gas.
class ControlHolds final {
 public:
  enum class Source { Key, Pointer, Pad };
  using Holder = std::pair<Source, std::int64_t>;

  // Presses the button for the holder (nothing when it already holds it).
  void Hold(const Holder& holder, Button& button);
  // Lets go of whatever the holder holds; the button is released with the last holder.
  void Let(const Holder& holder);
  void LetAll();
  Button* HeldBy(const Holder& holder) const;

  // The first of the named buttons that is shown, enabled and interactable: what a
  // key or a pad button bound to those names presses.
  static Button* FirstUsable(const Scene& scene, const std::vector<std::string>& names);

 private:
  std::map<Holder, Ref<Button>> held_;
};
