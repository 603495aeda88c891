#pragma once

#include "boxes/SavedValueEffect.h"

// Quick pick-up: the car reaches its top speed four times as fast (its `accel`).
// It does not register, so a newer box may cut it short without its cancel; the
// change then lasts until the race ends, when the car goes with the scene.
class AccelEffect final : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
