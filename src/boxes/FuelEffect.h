#pragma once

#include "boxes/SavedValueEffect.h"

// No fuel is spent while it runs; the end gives back the car's consumption.
class FuelEffect final : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
