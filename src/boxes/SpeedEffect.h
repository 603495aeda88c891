#pragma once

#include "boxes/SavedValueEffect.h"

// Doubles the car's top speed; the end gives back the speed it replaced.
class SpeedEffect final : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
