/*
 * Turns controller buttons and axes into holds on UI buttons found by object name. A press or a
 * pushed axis takes the first usable button among its names and records the hold in ControlHolds
 * under an id that belongs to that input alone. The release needs just this id, so it works
 * without the scene. Whether an input already holds something is asked of ControlHolds rather than
 * stored here.
 */
#include "platform/input/PadBindings.h"

#include <array>
#include <utility>

#include "platform/ui/Button.h"

namespace {

// Axis ids start above the button ids, which are the enum values 0 to 9 under the same Pad source,
// so the two cannot collide.
constexpr std::int64_t kAxisHolders = 100;

ControlHolds::Holder ButtonHolder(PadBindings::Button button) {
  return {ControlHolds::Source::Pad, static_cast<int>(button)};
}

ControlHolds::Holder AxisHolder(PadBindings::Axis axis, bool positive) {
  // Each axis gets two ids, one per side: LeftX (0) has 100 and 101, RightTrigger (5) has 110 and
  // 111.
  return {ControlHolds::Source::Pad, kAxisHolders + 2 * static_cast<int>(axis) + (positive ? 1 : 0)};
}

constexpr std::array<std::pair<std::string_view, PadBindings::Button>, 10> kButtonNames{{
    {"a", PadBindings::Button::A},
    {"b", PadBindings::Button::B},
    {"x", PadBindings::Button::X},
    {"y", PadBindings::Button::Y},
    {"start", PadBindings::Button::Start},
    {"back", PadBindings::Button::Back},
    {"dpup", PadBindings::Button::DpadUp},
    {"dpdown", PadBindings::Button::DpadDown},
    {"dpleft", PadBindings::Button::DpadLeft},
    {"dpright", PadBindings::Button::DpadRight},
}};

constexpr std::array<std::pair<std::string_view, PadBindings::Axis>, 6> kAxisNames{{
    {"leftx", PadBindings::Axis::LeftX},
    {"lefty", PadBindings::Axis::LeftY},
    {"rightx", PadBindings::Axis::RightX},
    {"righty", PadBindings::Axis::RightY},
    {"lefttrigger", PadBindings::Axis::LeftTrigger},
    {"righttrigger", PadBindings::Axis::RightTrigger},
}};

}  // namespace

PadBindings::PadBindings(ControlHolds& holds) : holds_(holds) {
  buttons_ = {
      {Button::A, {"Boost"}},
      {Button::B, {"Rocket"}},
      {Button::DpadLeft, {"TiltLeft"}},
      {Button::DpadRight, {"TiltRight"}},
      // One button opens the pause window and closes it again.
      {Button::Start, {"Resume", "Pause"}},
  };
  axes_ = {
      {Axis::LeftX, {{"TiltLeft"}, {"TiltRight"}}},
      {Axis::RightTrigger, {{}, {"Gas"}}},
  };
}

const std::vector<std::string>& PadBindings::NamesFor(Button button) const {
  // Static, because the caller gets a reference that must outlive this call for a button with no
  // binding.
  static const std::vector<std::string> none;
  auto found = buttons_.find(button);
  return found == buttons_.end() ? none : found->second;
}

void PadBindings::ButtonDown(const Scene& scene, Button button) {
  if (holds_.HeldBy(ButtonHolder(button))) return;
  if (::Button* target = ControlHolds::FirstUsable(scene, NamesFor(button))) holds_.Hold(ButtonHolder(button), *target);
}

void PadBindings::ButtonUp(Button button) { holds_.Let(ButtonHolder(button)); }

void PadBindings::AxisMotion(const Scene& scene, Axis axis, float value) {
  auto found = axes_.find(axis);
  if (found == axes_.end()) return;
  // Each side sees a push its own way as a positive amount. At -0.7 the negative side gets 0.7 and
  // holds, while the positive side gets -0.7 and lets go.
  Side(scene, axis, false, -value, found->second.negative);
  Side(scene, axis, true, value, found->second.positive);
}

void PadBindings::Side(const Scene& scene, Axis axis, bool positive, float amount,
                       const std::vector<std::string>& names) {
  const ControlHolds::Holder holder = AxisHolder(axis, positive);
  const bool held = holds_.HeldBy(holder) != nullptr;
  // From 0.3 up to 0.5 neither branch runs, so the side stays as it was. If no button is usable
  // the side stays free, and the next event at 0.5 or more tries again.
  if (!held && amount >= kHoldAt) {
    if (::Button* target = ControlHolds::FirstUsable(scene, names)) holds_.Hold(holder, *target);
  } else if (held && amount < kReleaseAt) {
    holds_.Let(holder);
  }
}

std::optional<PadBindings::Button> PadBindings::ButtonNamed(std::string_view name) {
  for (const auto& [text, button] : kButtonNames) {
    if (text == name) return button;
  }
  return std::nullopt;
}

std::optional<PadBindings::Axis> PadBindings::AxisNamed(std::string_view name) {
  for (const auto& [text, axis] : kAxisNames) {
    if (text == name) return axis;
  }
  return std::nullopt;
}
