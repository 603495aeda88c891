/*
 * Copies startBoost into the car's boost, and registers itself even when there is no car.
 */
#include "boxes/BoostEffect.h"

#include "vehicle/CarController.h"

void BoostEffect::Use() {
  if (CarController* car = Car()) car->boost = car->startBoost;
  Register();
}

void BoostEffect::CancelUse() {}
