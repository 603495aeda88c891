#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/ControlHolds.h"

class Scene;

// A game controller as the race's buttons, like the keyboard's bindings: the right
// trigger holds the gas, the left stick or the d-pad tilts, A boosts, B fires the
// rocket, Start pauses and resumes. Each input holds the first shown, interactable
// button among the names bound to it, so the pad runs what a touch runs.
class PadBindings final {
 public:
  enum class Button { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight };
  enum class Axis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

  // An axis past this (sticks -1..1, triggers 0..1) holds its button; it lets go once
  // the axis is back under kReleaseAt, so a stick resting near the edge does not
  // chatter.
  static constexpr float kHoldAt = 0.5f;
  static constexpr float kReleaseAt = 0.3f;

  explicit PadBindings(ControlHolds& holds);

  void ButtonDown(const Scene& scene, Button button);
  void ButtonUp(Button button);
  void AxisMotion(const Scene& scene, Axis axis, float value);

  const std::vector<std::string>& NamesFor(Button button) const;

  // Names used by the headless driver's `pad` command ("a", "start", "dpleft", ...).
  static std::optional<Button> ButtonNamed(std::string_view name);
  static std::optional<Axis> AxisNamed(std::string_view name);

 private:
  // Which way of an axis holds what: the negative and the positive side.
  struct AxisBinding {
    std::vector<std::string> negative;
    std::vector<std::string> positive;
  };
  void Side(const Scene& scene, Axis axis, bool positive, float amount, const std::vector<std::string>& names);

  ControlHolds& holds_;
  std::map<Button, std::vector<std::string>> buttons_;
  std::map<Axis, AxisBinding> axes_;
};
