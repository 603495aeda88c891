/*
 * Passes -3 to GravityEffect, whose Use and CancelUse do the work.
 */
#include "boxes/MoonEffect.h"

MoonEffect::MoonEffect() : GravityEffect(-3.0f) {}
