/*
 * Raises pedalsError on the car manager and halves the car's corSpeed; the cancel takes back both.
 * Manager and car are tested separately, so either part works without the other.
 */
#include "boxes/PedalsEffect.h"

#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"

void PedalsEffect::Use() {
  if (CarManager::instance) CarManager::instance->pedalsError = true;
  if (CarController* car = Car()) {
    Save(car->corSpeed, car->LifeToken());
    car->corSpeed = oldVal * 0.5f;
  }
}

void PedalsEffect::CancelUse() {
  // The flag is cleared whichever car is present; the same-car test guards only the saved
  // corSpeed.
  if (CarManager::instance) CarManager::instance->pedalsError = false;
  if (CarController* car = Car(); car && Restores(car->LifeToken())) car->corSpeed = oldVal;
}
