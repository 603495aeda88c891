/*
 * Turns one box's collider on or off by how far the car is from it. Start waits 0.05 s before
 * looking the car up; GetCarCol then begins the repeating check, which rereads the car's position
 * and compares distances.
 */
#include "race/CollisionDistance.h"

#include "garage/SnapScrolling.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"

CollisionDistance::CollisionDistance() {
  RegisterMethod("GetCarCol", [this] { GetCarCol(); });
  RegisterMethod("EnableBoxes", [this] { EnableBoxes(); });
}

void CollisionDistance::Start() { Invoke("GetCarCol", 0.05f); }

void CollisionDistance::GetCarCol() {
  // The selected car is the car manager's entry of that id; only it is active.
  carID = SnapScrolling::selectedCarID;
  car = nullptr;
  if (CarManager::instance && carID >= 0 && carID < static_cast<int>(CarManager::instance->carControllers.size())) {
    car = CarManager::instance->carControllers[static_cast<std::size_t>(carID)].get();
  }
  // An id outside the list, or an empty entry, falls back to the published car.
  if (!car) car = CarController::instance.get();
  if (car) carPoint = car->transform().position();
  InvokeRepeating("EnableBoxes", 0.0f, 0.5f);
}

void CollisionDistance::EnableBoxes() {
  if (car) carPoint = car->transform().position();
  if (!col) return;
  const Vec2 offset = transform().position() - carPoint;
  // The comparison is strict: at exactly 300 units the collider is off.
  col->SetEnabled(offset.Length() < kNearDistance);
}
