#pragma once

#include "world/DestroyObj.h"

// A plank across the road: neither the car nor the ground breaks it, only a
// barrel's blast. Broken planks are not counted.
class DestroyPlank final : public DestroyObj {
 public:
  void ExplodeTheObject(bool bar) override;
  void OnCollisionEnter(const Collision& collision) override;
};
