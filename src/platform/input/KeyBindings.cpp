#include "platform/input/KeyBindings.h"

#include "platform/ui/Button.h"

namespace {

ControlHolds::Holder KeyHolder(KeyBindings::Key key) { return {ControlHolds::Source::Key, static_cast<int>(key)}; }

}  // namespace

KeyBindings::KeyBindings(ControlHolds& holds) : holds_(holds) {
  names_ = {
      {Key::Left, {"TiltLeft"}},  {Key::A, {"TiltLeft"}},   {Key::Right, {"TiltRight"}}, {Key::D, {"TiltRight"}},
      {Key::Up, {"Gas"}},         {Key::W, {"Gas"}},        {Key::Space, {"Boost"}},     {Key::Shift, {"Boost"}},
      {Key::R, {"Rocket"}},
      // One key opens the pause window and closes it again; in the menu it is the
      // device's back key, which quits.
      {Key::Escape, {"Resume", "Pause", "Back"}},
  };
}

const std::vector<std::string>& KeyBindings::NamesFor(Key key) const {
  static const std::vector<std::string> none;
  auto found = names_.find(key);
  return found == names_.end() ? none : found->second;
}

void KeyBindings::KeyDown(const Scene& scene, Key key) {
  if (holds_.HeldBy(KeyHolder(key))) return;
  if (Button* button = ControlHolds::FirstUsable(scene, NamesFor(key))) holds_.Hold(KeyHolder(key), *button);
}

void KeyBindings::KeyUp(Key key) { holds_.Let(KeyHolder(key)); }
