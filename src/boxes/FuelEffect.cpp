/*
 * Zeroes the car's consuption and later puts the saved value back.
 */
#include "boxes/FuelEffect.h"

#include "vehicle/CarController.h"

void FuelEffect::Use() {
  if (CarController* car = Car()) {
    // Must come before the zeroing; on a repeated Use the first value is kept, not the 0.
    Save(car->consuption, car->LifeToken());
    car->consuption = 0.0f;
  }
  Register();
}

void FuelEffect::CancelUse() {
  if (CarController* car = Car(); car && Restores(car->LifeToken())) car->consuption = oldVal;
}
