#pragma once

#include "platform/scene/Component.h"

// A checkpoint along the road: the first car to touch one on this installation
// sends the one-time "CheckPoint" analytics event.
class CheckPoint final : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
  // A checkpoint may be a trigger as well.
  void OnTriggerEnter(Collider& other) override;

 private:
  void Reached(const GameObject& other);
};
