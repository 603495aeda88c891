#pragma once

#include "boxes/SavedValueEffect.h"

// Resistance: zombie hits cost the car no strength (`deltaStrenght` 0) while it runs.
// It does not register.
class ResEffect final : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
