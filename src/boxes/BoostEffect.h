#pragma once

#include "boxes/BoxEffect.h"

// Refills the car's boost to what it started the race with. Nothing to undo: the
// boost spent meanwhile is the player's.
class BoostEffect final : public BoxEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
