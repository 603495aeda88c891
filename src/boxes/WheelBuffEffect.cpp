/*
 * Fixes the friction at 1 and leaves all behaviour to FrictionEffect.
 */
#include "boxes/WheelBuffEffect.h"

WheelBuffEffect::WheelBuffEffect() : FrictionEffect(1.0f) {}
