/*
 * Supplies ZombieSizeEffect with 0.7 in both directions and 0.5 for the voice.
 */
#include "boxes/LittleZombieEffect.h"

LittleZombieEffect::LittleZombieEffect() : ZombieSizeEffect(Vec2{0.7f, 0.7f}, 0.5f) {}
