#pragma once

#include "boxes/GravityEffect.h"

// The car floats upward: gravity scale -3.
class MoonEffect final : public GravityEffect {
 public:
  MoonEffect();
};
