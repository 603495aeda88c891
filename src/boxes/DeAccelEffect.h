#pragma once

#include "boxes/SavedValueEffect.h"

// Sluggish pick-up: the car takes four times as long to reach its top speed. Like
// AccelEffect it does not register.
class DeAccelEffect final : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
