#pragma once

#include "platform/scene/Component.h"

// Switches road segments (objects tagged "Pattern") on inside the moving trigger
// area and off outside it: a segment's first child holds its boxes, barrels, saws and
// zombies, which cost nothing while it is off.
class CarDetect final : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
