/*
 * Connects the on-screen buttons to the one car being driven. Start takes the id chosen in
 * SnapScrolling, switches that car on and stores it in currentCar, which the car handlers below
 * test before use. Pedal and steering calls end as input flags on that car, while nitro goes to
 * Boost. Gas, steering and nitro calls pass through StartRacing first, whereas letting go of gas
 * or steering only clears a flag.
 */
#include "vehicle/CarManager.h"

#include "common/Log.h"
#include "garage/SnapScrolling.h"
#include "persistence/RecordSizes.h"
#include "platform/scene/GameObject.h"
#include "race/GameManager.h"
#include "vehicle/Boost.h"
#include "vehicle/CameraMoving.h"
#include "vehicle/CarController.h"

Instance<CarManager> CarManager::instance;

// The argument is part of the registered name, so "GetNitro(true)" and "GetNitro(false)" need an
// entry each.
CarManager::CarManager() {
  RegisterMethod("GasDown", [this] { GasDown(); });
  RegisterMethod("GasUp", [this] { GasUp(); });
  RegisterMethod("GasSmoke(true)", [this] { GasSmoke(true); });
  RegisterMethod("GasSmoke(false)", [this] { GasSmoke(false); });
  RegisterMethod("TurnLeftDown", [this] { TurnLeftDown(); });
  RegisterMethod("TurnLeftUp", [this] { TurnLeftUp(); });
  RegisterMethod("TurnRightDown", [this] { TurnRightDown(); });
  RegisterMethod("TurnRightUp", [this] { TurnRightUp(); });
  RegisterMethod("GetNitro(true)", [this] { GetNitro(true); });
  RegisterMethod("GetNitro(false)", [this] { GetNitro(false); });
  RegisterMethod("RescueCar", [this] { RescueCar(); });
  RegisterMethod("ResetCar", [this] { ResetCar(); });
}

void CarManager::Awake() { instance.Publish(this); }

void CarManager::Start() {
  if (carControllers.size() != static_cast<std::size_t>(RecordSizes::kCars)) {
    Log::Warning("race: the map has " + std::to_string(carControllers.size()) + " cars, the game has " +
                 std::to_string(RecordSizes::kCars) + " (RecordSizes::kCars); rerun tools/content/make_maps.py");
  }
  const int id = SnapScrolling::selectedCarID;
  // With a bad id or an empty slot currentCar is not set here, and no car is switched on.
  if (id < 0 || id >= static_cast<int>(carControllers.size()) || !carControllers[static_cast<std::size_t>(id)]) {
    Log::Error("race: the scene has no car with id " + std::to_string(id));
    return;
  }
  CarController* car = carControllers[static_cast<std::size_t>(id)].get();
  car->gameObject().SetActive(true);
  currentCar = car;
  if (cameraMoving) cameraMoving->target = &car->gameObject();
}

void CarManager::StartRacing() {
  if (GameManager::instance) GameManager::instance->StartRace();
}

void CarManager::GasDown() {
  StartRacing();
  // Goes through the car's own handler because that one refuses gas on an empty tank and shows
  // fuelEnd instead.
  if (currentCar) currentCar->GasButtonDown();
}

void CarManager::GasUp() {
  if (currentCar) currentCar->isGasPush = false;
}

void CarManager::TurnLeftDown() {
  StartRacing();
  if (!currentCar) return;
  // The latest press wins: pressing left while right is held drops right, and releasing left then
  // leaves the car unsteered until another press.
  currentCar->isTurnLeft = true;
  currentCar->isTurnRight = false;
}

void CarManager::TurnLeftUp() {
  if (currentCar) currentCar->isTurnLeft = false;
}

void CarManager::TurnRightDown() {
  StartRacing();
  if (!currentCar) return;
  currentCar->isTurnLeft = false;
  currentCar->isTurnRight = true;
}

void CarManager::TurnRightUp() {
  if (currentCar) currentCar->isTurnRight = false;
}

void CarManager::GetNitro(bool nitro) {
  StartRacing();
  if (Boost::instance) Boost::instance->isBoost = nitro;
}

void CarManager::RescueCar() {
  if (currentCar) currentCar->ResCar();
}

// Unlike RescueCar, this uses no life and leaves the rotation alone; it only moves the car to its
// start position.
void CarManager::ResetCar() {
  if (currentCar) currentCar->Restart();
}
