#pragma once

#include "boxes/BoxEffect.h"

// Refills the ammunition to the driven car's weapon level and shows the new count
// on the "PatronCount" label. Nothing to undo.
class WeaponEffect final : public BoxEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
