#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Contact.h"
#include "platform/scene/Ref.h"

class CarController;

// The back wheel's contact watch: whether the car is on the ground, how far it
// jumped (world units), and the wheel dust.
class BackWheel final : public Component {
 public:
  Ref<CarController> carController;  // found among the wheel's parents
  bool isJump = false;
  float startJump = 0.0f;
  float distJump = 0.0f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  void PlayLandingSound(const Collision& collision);
};
