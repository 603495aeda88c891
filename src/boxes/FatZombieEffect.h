#pragma once

#include "boxes/ZombieSizeEffect.h"

// Wide zombies with lower voices.
class FatZombieEffect final : public ZombieSizeEffect {
 public:
  FatZombieEffect();
};
