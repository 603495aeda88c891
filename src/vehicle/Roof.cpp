#include "vehicle/Roof.h"

#include "platform/GameObject.h"
#include "vehicle/CarController.h"

namespace {
bool IsRoad(const Collision& collision) {
  return collision.otherObject &&
         (collision.otherObject->tag == "Ground" || collision.otherObject->tag == "Overpass");
}
}  // namespace

void Roof::OnCollisionEnter(const Collision& collision) {
  if (car && IsRoad(collision)) car->isRoof = true;
}

void Roof::OnCollisionExit(const Collision& collision) {
  if (car && IsRoad(collision)) car->isRoof = false;
}
