/*
 * Sends each controller event either to the race's button bindings or to the menu focus. Driving
 * is worked out again on every button press and axis change, so the split follows the scene and no
 * mode is stored. Button releases go to the bindings in either case, and outside driving an axis
 * reaches them as 0, so a hold begun in the race still ends.
 */
#include "platform/input/GamepadRouter.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/Time.h"
#include "platform/input/ControlHolds.h"

bool GamepadRouter::Driving(const Scene& scene) {
  static const std::vector<std::string> gas{"Gas"};
  // The pause window's button shows as soon as the pause begins, a frame before the
  // time scale drops to 0.
  static const std::vector<std::string> resume{"Resume"};
  return Time::TimeScale() > 0.0f && ControlHolds::FirstUsable(scene, gas) != nullptr &&
         ControlHolds::FirstUsable(scene, resume) == nullptr;
}

void GamepadRouter::ButtonDown(const Scene& scene, PadBindings::Button button) {
  using B = PadBindings::Button;
  // Start skips the driving test because the pause window makes Driving false, and the bindings
  // must still reach its Resume button.
  if (button == B::Start || Driving(scene)) {
    bindings_.ButtonDown(scene, button);
    return;
  }
  switch (button) {
    case B::DpadUp: focus_.Move(scene, FocusNavigator::Direction::Up); break;
    case B::DpadDown: focus_.Move(scene, FocusNavigator::Direction::Down); break;
    case B::DpadLeft: focus_.Move(scene, FocusNavigator::Direction::Left); break;
    case B::DpadRight: focus_.Move(scene, FocusNavigator::Direction::Right); break;
    case B::A: focus_.Confirm(scene); break;
    case B::B: focus_.Back(scene); break;
    default: break;
  }
}

void GamepadRouter::ButtonUp(PadBindings::Button button) { bindings_.ButtonUp(button); }

void GamepadRouter::AxisMotion(const Scene& scene, PadBindings::Axis axis, float value) {
  using A = PadBindings::Axis;
  if (Driving(scene)) {
    bindings_.AxisMotion(scene, axis, value);
    return;
  }
  // Whatever the stick held while driving comes up once the race stops taking it.
  bindings_.AxisMotion(scene, axis, 0.0f);
  if (axis != A::LeftX && axis != A::LeftY) return;
  const float amount = std::abs(value);
  // Between 0.3 and 0.5 the flag keeps its state: a push to 0.6 moves the focus, sinking to 0.4
  // leaves the flag set, and a value below 0.3 arms the next move.
  if (stickOut_ && amount < PadBindings::kReleaseAt) stickOut_ = false;
  if (stickOut_ || amount < PadBindings::kHoldAt) return;
  stickOut_ = true;
  // SDL's stick y grows downwards.
  if (axis == A::LeftX) {
    focus_.Move(scene, value < 0 ? FocusNavigator::Direction::Left : FocusNavigator::Direction::Right);
  } else {
    focus_.Move(scene, value < 0 ? FocusNavigator::Direction::Up : FocusNavigator::Direction::Down);
  }
}
