#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/Ref.h"

class Button;

// Who holds which button down: a key, the mouse or a finger. A button pressed by two
// holders (a finger and a key) comes up when the last of them lets go, so one
// releasing does not cut the other's gas.
class ControlHolds final {
 public:
  enum class Source { Key, Pointer };
  using Holder = std::pair<Source, std::int64_t>;

  // Presses the button for the holder (nothing when it already holds it).
  void Hold(const Holder& holder, Button& button);
  // Lets go of whatever the holder holds; the button is released with the last holder.
  void Let(const Holder& holder);
  void LetAll();
  Button* HeldBy(const Holder& holder) const;

 private:
  std::map<Holder, Ref<Button>> held_;
};
