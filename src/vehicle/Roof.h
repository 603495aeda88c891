#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CarController;

// The roof collider's watch: the car lies on its roof while it touches the road.
class Roof final : public Component {
 public:
  Ref<CarController> car;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  void PlayCrashSound(const Collision& collision);
};
