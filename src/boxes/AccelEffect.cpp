/*
 * Multiplies the car's accel by 4 and later puts the saved value back.
 */
#include "boxes/AccelEffect.h"

#include "vehicle/CarController.h"

void AccelEffect::Use() {
  if (CarController* car = Car()) {
    Save(car->accel, car->LifeToken());
    // Computed from oldVal, not the current accel, so a second Use without a cancel still gives 4
    // times the original, not 16.
    car->accel = oldVal * 4.0f;
  }
}

void AccelEffect::CancelUse() {
  if (CarController* car = Car(); car && Restores(car->LifeToken())) car->accel = oldVal;
}
