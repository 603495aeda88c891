/*
 * Scales the car's maxSpeed down and resets it from startSpeed.
 */
#include "boxes/DeSpeedEffect.h"

#include "vehicle/CarController.h"

void DeSpeedEffect::Use() {
  // This scales the current value, so two uses without a cancel between them would compound to
  // 0.49; registering lets the next box cancel first.
  if (CarController* car = Car()) car->maxSpeed *= 0.7f;
  Register();
}

void DeSpeedEffect::CancelUse() {
  if (CarController* car = Car()) car->maxSpeed = CarController::startSpeed;
}
