#pragma once

#include "boxes/FrictionEffect.h"

// A grippy road: friction 1.
class WheelBuffEffect final : public FrictionEffect {
 public:
  WheelBuffEffect();
};
