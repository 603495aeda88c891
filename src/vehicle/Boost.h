#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Camera;
class CarController;
class GameManager;
class Rigidbody2D;

// The boost pusher on a part of the car with its own body: the force of a burning
// boost, and the camera easing out while it burns. Also holds the boost button's
// state, which the drive reads.
class Boost final : public Component {
 public:
  static Instance<Boost> instance;
  // The camera's half height in metres: at rest, and eased out to while the boost burns.
  static constexpr float kRestingCameraSize = 7.0f;
  static constexpr float kBoostCameraSize = 8.0f;

  Ref<Rigidbody2D> rb;
  Ref<CarController> carController;  // found among the parents
  Ref<GameManager> gameManager;
  Ref<Camera> cam;                   // the scene's camera
  float curSizeCam = kRestingCameraSize;
  int boost = 3000;                  // the push, newtons
  // The boost button is held.
  bool isBoost = false;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};
