#pragma once

#include "boxes/ZombieSizeEffect.h"

// Big zombies with lower voices.
class HugeZombieEffect final : public ZombieSizeEffect {
 public:
  HugeZombieEffect();
};
