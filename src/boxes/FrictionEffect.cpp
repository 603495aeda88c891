/*
 * Swaps the road material's friction for friction_ and later puts the saved one back.
 */
#include "boxes/FrictionEffect.h"

#include "platform/physics/PhysicsMaterial2D.h"

void FrictionEffect::Use() {
  if (auto road = RoadMaterial()) {
    // Save has to read the friction before the next line overwrites it.
    Save(road->friction(), road);
    road->SetFriction(friction_);
  }
  Register();
}

void FrictionEffect::CancelUse() {
  if (auto road = RoadMaterial(); road && Restores(road)) road->SetFriction(oldVal);
}
