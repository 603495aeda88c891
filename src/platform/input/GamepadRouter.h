#pragma once

#include "platform/input/FocusNavigator.h"
#include "platform/input/PadBindings.h"

class ArtLibrary;
class ControlHolds;
class Scene;

// A game controller in every scene. While the race can be driven (its gas button
// usable and the game not paused) the pad drives through PadBindings; everywhere
// else (the menu, the pause and result windows) the d-pad and the left stick move
// the focus, A clicks the focused button and B closes the open window. Start always
// pauses and resumes. The window and the headless driver both feed it.
class GamepadRouter final {
 public:
  GamepadRouter(ControlHolds& holds, const ArtLibrary& art) : bindings_(holds), focus_(art) {}

  // True while the race's controls take the pad: its gas button is usable and no
  // pause window is up.
  static bool Driving(const Scene& scene);

  void ButtonDown(const Scene& scene, PadBindings::Button button);
  void ButtonUp(PadBindings::Button button);
  void AxisMotion(const Scene& scene, PadBindings::Axis axis, float value);

  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

 private:
  PadBindings bindings_;
  FocusNavigator focus_;
  // The stick moves the focus once per push past the threshold, not every frame.
  bool stickOut_ = false;
};
