#pragma once

#include "boxes/FrictionEffect.h"

// A slippery road: friction 0.05.
class WheelDeEffect final : public FrictionEffect {
 public:
  WheelDeEffect();
};
