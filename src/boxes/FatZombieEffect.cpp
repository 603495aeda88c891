/*
 * Supplies ZombieSizeEffect with 1.5 across, 1.0 in height and -0.2 for the voice.
 */
#include "boxes/FatZombieEffect.h"

FatZombieEffect::FatZombieEffect() : ZombieSizeEffect(Vec2{1.5f, 1.0f}, -0.2f) {}
