#pragma once

#include <memory>

#include "boxes/BoxEffect.h"

// An effect whose CancelUse puts back the value its Use replaced (`oldVal`). The
// asset outlives every race, so the value remembers where it came from: a cancel
// writes it back only into that same car or road. A car of a later race, or one
// whose upgrades were applied since, never receives a value saved from another one.
class SavedValueEffect : public BoxEffect {
 protected:
  // Keeps `value` as oldVal unless this effect already holds a value saved from the
  // same target and not yet put back: an effect that a newer box cut short without
  // its cancel (the effects that do not register) must not save its own change.
  void Save(float value, std::weak_ptr<const void> target);
  // True when oldVal was saved from `target` (which must still be alive); ends the hold.
  bool Restores(const std::weak_ptr<const void>& target);

  float oldVal = 0.0f;

 private:
  bool SameTarget(const std::weak_ptr<const void>& target) const;

  std::weak_ptr<const void> savedFrom_;
  bool holding_ = false;
};
