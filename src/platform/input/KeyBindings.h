#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/input/ControlHolds.h"

class Scene;

// The keyboard as the race's buttons: each key holds the first shown, interactable
// button among the object names bound to it, so a key runs exactly what a touch on
// that button runs.
class KeyBindings final {
 public:
  enum class Key { Left, Right, Up, A, D, W, Space, Shift, R, Escape };

  explicit KeyBindings(ControlHolds& holds);

  // Key repeats of a held key change nothing.
  void KeyDown(const Scene& scene, Key key);
  void KeyUp(Key key);
  // The object names a key is bound to, first match wins.
  const std::vector<std::string>& NamesFor(Key key) const;

 private:
  ControlHolds& holds_;
  std::map<Key, std::vector<std::string>> names_;
};
