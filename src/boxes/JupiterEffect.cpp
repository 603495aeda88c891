/*
 * Passes 12 to GravityEffect, whose Use and CancelUse do the work.
 */
#include "boxes/JupiterEffect.h"

JupiterEffect::JupiterEffect() : GravityEffect(12.0f) {}
