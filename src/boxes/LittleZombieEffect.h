#pragma once

#include "boxes/ZombieSizeEffect.h"

// Small zombies with higher voices.
class LittleZombieEffect final : public ZombieSizeEffect {
 public:
  LittleZombieEffect();
};
