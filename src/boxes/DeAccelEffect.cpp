/*
 * Cuts the car's accel to a quarter and later puts the saved value back.
 */
#include "boxes/DeAccelEffect.h"

#include "vehicle/CarController.h"

void DeAccelEffect::Use() {
  if (CarController* car = Car()) {
    Save(car->accel, car->LifeToken());
    // Based on oldVal, so a repeated Use does not stack: an accel of 8 gives 2 each time, not 0.5.
    car->accel = oldVal * 0.25f;
  }
}

void DeAccelEffect::CancelUse() {
  if (CarController* car = Car(); car && Restores(car->LifeToken())) car->accel = oldVal;
}
