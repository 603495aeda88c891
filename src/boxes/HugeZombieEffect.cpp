/*
 * Supplies ZombieSizeEffect with 1.6 in both directions and -0.2 for the voice.
 */
#include "boxes/HugeZombieEffect.h"

HugeZombieEffect::HugeZombieEffect() : ZombieSizeEffect(Vec2{1.6f, 1.6f}, -0.2f) {}
