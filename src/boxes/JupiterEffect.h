#pragma once

#include "boxes/GravityEffect.h"

// Heavy gravity: the car's gravity scale is 12.
class JupiterEffect final : public GravityEffect {
 public:
  JupiterEffect();
};
