#pragma once

#include "platform/scene/Component.h"

// Switches zombie bodies on inside a trigger area that moves with the player's view
// and off outside it, so only the zombies near the player animate, step and feel
// triggers. A ragdoll coming back into the area ignores the car again at once.
class ZombieDetect final : public Component {
 public:
  // Another object tagged "Zombie": its first child (the body) goes on or off.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
