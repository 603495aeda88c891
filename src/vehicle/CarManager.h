#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CameraMoving;
class CarController;

// Picks the car to drive and routes the on-screen buttons to it.
class CarManager final : public Component {
 public:
  CarManager();

  static Instance<CarManager> instance;

  // Index = car id, one car of each model in the scene.
  std::vector<Ref<CarController>> carControllers;
  Ref<CarController> currentCar;
  Ref<CameraMoving> cameraMoving;
  // Set and cleared by a box effect; the routing does not read it.
  bool pedalsError = false;

  void Awake() override;
  void Start() override;

  void GasDown();
  void GasUp();
  void GasSmoke(bool) {}
  void TurnLeftDown();
  void TurnLeftUp();
  void TurnRightDown();
  void TurnRightUp();
  void GetNitro(bool nitro);
  void RescueCar();
  void ResetCar();

 private:
  void StartRacing();
};
