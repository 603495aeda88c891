/*
 * Zeroes the car's deltaStrenght and later puts the saved value back.
 */
#include "boxes/ResEffect.h"

#include "vehicle/CarController.h"

void ResEffect::Use() {
  if (CarController* car = Car()) {
    // On a repeated Use the first value is kept; saving the 0 instead would make the cancel
    // restore 0.
    Save(car->deltaStrenght, car->LifeToken());
    car->deltaStrenght = 0.0f;
  }
}

void ResEffect::CancelUse() {
  if (CarController* car = Car(); car && Restores(car->LifeToken())) car->deltaStrenght = oldVal;
}
