/*
 * Use doubles the speed that Save has just recorded, so Save must run first; CancelUse writes
 * oldVal back only when Restores accepts the car's life token.
 */
#include "boxes/SpeedEffect.h"

#include "vehicle/CarController.h"

void SpeedEffect::Use() {
  if (CarController* car = Car()) {
    Save(car->maxSpeed, car->LifeToken());
    car->maxSpeed = oldVal * 2.0f;
  }
  Register();
}

void SpeedEffect::CancelUse() {
  if (CarController* car = Car(); car && Restores(car->LifeToken())) car->maxSpeed = oldVal;
}
