#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

// A button. Touch, mouse, keyboard and the headless driver all end up in Press and
// Release; a press followed by a release on the same button is a click.
class Button final : public Component {
 public:
  // A disabled button (interactable false) ignores presses.
  bool interactable = true;

  std::vector<std::function<void()>> onPress;    // finger or mouse goes down
  std::vector<std::function<void()>> onRelease;  // it comes up (also after a drag off)
  std::vector<std::function<void()>> onClick;    // down and up on the button

  void Press();
  void Release();
  bool isHeld() const { return held_; }

  // Told of every press and release that took effect (true for a press), before the
  // button's own callbacks run: the replay recorder. One at a time; empty removes it.
  using Observer = std::function<void(Button& button, bool pressed)>;
  static void SetObserver(Observer observer);

 private:
  bool held_ = false;
};
