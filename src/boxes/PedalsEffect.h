#pragma once

#include "boxes/SavedValueEffect.h"

// A slipping gas pedal: CarManager.pedalsError is set and the gas pushes the car
// with half its force (`corSpeed`). It does not register.
class PedalsEffect final : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
