/*
 * Fixes the friction at 0.05 and leaves all behaviour to FrictionEffect.
 */
#include "boxes/WheelDeEffect.h"

WheelDeEffect::WheelDeEffect() : FrictionEffect(0.05f) {}
