/*
 * Writes fixed gravity scales at both ends, so repeated uses do not stack and no earlier value
 * needs saving.
 */
#include "boxes/GravityEffect.h"

#include "platform/physics/Rigidbody2D.h"

void GravityEffect::Use() {
  if (Rigidbody2D* body = CarBody()) body->SetGravityScale(scale_);
  Register();
}

void GravityEffect::CancelUse() {
  if (Rigidbody2D* body = CarBody()) body->SetGravityScale(1.0f);
}
