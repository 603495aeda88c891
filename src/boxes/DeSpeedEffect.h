#pragma once

#include "boxes/BoxEffect.h"

// Slows the car to 0.7 of its top speed; the end gives back the speed the car's
// upgrades gave it in this race (CarController.startSpeed), not a saved value.
class DeSpeedEffect final : public BoxEffect {
 public:
  void Use() override;
  void CancelUse() override;
};
