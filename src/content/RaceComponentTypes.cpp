// Scene-data factories for the race: the car, the car manager, the race manager
// and the pieces they talk to. Object references are names of scene objects.
#include "content/ComponentRegistry.h"
#include "content/RaceComponentTypes.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/render/Camera.h"
#include "garage/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "race/CheckPoint.h"
#include "race/CollisionDistance.h"
#include "race/GameManager.h"
#include "rating/Championship.h"
#include "race/LoadScene.h"
#include "vehicle/BackWheel.h"
#include "vehicle/Paralax.h"
#include "vehicle/Roof.h"
#include "vehicle/Boost.h"
#include "vehicle/CameraMoving.h"
#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"

namespace {

void MakeCarController(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  CarController& car = object.AddComponent<CarController>();
  fields.Read("maxSpeed", car.maxSpeed);
  fields.Read("fuel", car.fuel);
  fields.Read("boost", car.boost);
  fields.Read("consuption", car.consuption);
  fields.Read("boostCons", car.boostCons);
  fields.Read("boostRec", car.boostRec);
  fields.Read("deltaStrenght", car.deltaStrenght);
  context.ResolveComponent(fields, "wheelSpeed", car.wheelSpeed);
  context.ResolveComponent(fields, "balanceGas", car.balanceGas);
  context.ResolveObject(fields, "carEffect", car.carEffect);
  context.ResolveComponent(fields, "dust", car.dust);
  context.ResolveObject(fields, "boostEffect", car.boostEffect);
  context.ResolveObject(fields, "smokeEffect", car.smokeEffect);
  context.ResolveObject(fields, "resButton", car.resButton);
  context.ResolveObject(fields, "speedArrow", car.speedArrow);
  context.ResolveObject(fields, "fuelArrow", car.fuelArrow);
  context.ResolveObject(fields, "boostArrow", car.boostArrow);
  context.ResolveObject(fields, "endFuel", car.endFuel);
  context.ResolveObject(fields, "endBoost", car.endBoost);
  context.ResolveComponent(fields, "fuelEnd", car.fuelEnd);
  context.ResolveComponent(fields, "tooSlow", car.tooSlow);
  context.ResolveComponent(fields, "saveLoadManager", car.saveLoadManager);
}

void MakeCarManager(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  CarManager& manager = object.AddComponent<CarManager>();
  std::vector<std::string> cars;
  fields.Read("carControllers", cars);
  const std::string owner = fields.owner();
  context.AfterBuild([&context, &manager, cars, owner] {
    manager.carControllers.clear();
    for (const auto& name : cars) {
      GameObject* car = context.FindObject(name);
      CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
      if (!controller) SceneBuildContext::WarnMissing(owner, name);
      manager.carControllers.emplace_back(controller);
    }
  });
  context.ResolveComponent(fields, "cameraMoving", manager.cameraMoving);
}

void MakeGameManager(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  GameManager& manager = object.AddComponent<GameManager>();
  context.ResolveObject(fields, "stages", manager.stages);
  if (const nlohmann::json* ends = fields.Raw("endPos")) {
    manager.endPos.clear();
    for (const auto& end : *ends) {
      Vec2 point;
      if (ReadVec2(end, point)) {
        manager.endPos.push_back(point);
      } else {
        fields.Warn("endPos", "a list of [x, y]");
      }
    }
  }
  context.ResolveComponent(fields, "saveLoadManager", manager.saveLoadManager);
  context.ResolveComponent(fields, "remTimeText", manager.remTimeText);
  context.ResolveComponent(fields, "racingTimeText", manager.racingTimeText);
  context.ResolveObject(fields, "stopWatch", manager.stopWatch);
  context.ResolveComponent(fields, "sliderDistance", manager.sliderDistance);
  context.ResolveComponent(fields, "sliderRecordDistanceMap", manager.sliderRecordDistanceMap);
  context.ResolveObject(fields, "pauseWin", manager.pauseWin);
  context.ResolveObject(fields, "lockWin", manager.lockWin);
  context.ResolveComponent(fields, "music", manager.music);
  context.ResolveObjects(fields, "enableLifes", manager.enableLifes);
  context.ResolveComponent(fields, "roadCollider", manager.roadCollider);
  context.ResolveObject(fields, "transiction", manager.transiction);
  context.ResolveObject(fields, "resultWin", manager.resultWin);
  context.ResolveObject(fields, "bonusWin", manager.bonusWin);
  context.ResolveComponent(fields, "bonusText", manager.bonusText);
  context.ResolveComponent(fields, "sliderResultDistance", manager.sliderResultDistance);
  context.ResolveComponent(fields, "sliderRecordDistance", manager.sliderRecordDistance);
  context.ResolveComponent(fields, "distanceText", manager.distanceText);
  context.ResolveComponent(fields, "zombieText", manager.zombieText);
  context.ResolveComponent(fields, "destoiesText", manager.destoiesText);
  context.ResolveComponent(fields, "avSpeedText", manager.avSpeedText);
  context.ResolveComponent(fields, "distanceTextDol", manager.distanceTextDol);
  context.ResolveComponent(fields, "zombieTextDol", manager.zombieTextDol);
  context.ResolveComponent(fields, "destroiesTextDol", manager.destroiesTextDol);
  context.ResolveComponent(fields, "avSpeedTextDol", manager.avSpeedTextDol);
  context.ResolveComponent(fields, "distPlusText", manager.distPlusText);
  context.ResolveComponent(fields, "zombiePlusText", manager.zombiePlusText);
  context.ResolveComponent(fields, "destrPlusText", manager.destrPlusText);
  context.ResolveComponent(fields, "totalMoneyText", manager.totalMoneyText);
  context.ResolveObject(fields, "toBeCont", manager.toBeCont);
  context.ResolveObject(fields, "endMusic", manager.endMusic);
  context.ResolveComponent(fields, "audioSoucres", manager.audioSoucres);
  fields.Read("clip", manager.clip);
  context.ResolveComponent(fields, "championship", manager.championship);
}

template <class T>
void MakePlain(GameObject& object, const SceneFields&, SceneBuildContext&) {
  object.AddComponent<T>();
}

void MakeResources(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  context.ResolveComponent(fields, "playerMoney", object.AddComponent<Resources>().playerMoney);
}

void MakeLoadScene(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  context.ResolveObject(fields, "transaction", object.AddComponent<LoadScene>().transaction);
}

void MakeCollisionDistance(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  CollisionDistance& watch = object.AddComponent<CollisionDistance>();
  // The object's own box collider unless the scene names another object's.
  watch.col = object.GetComponent<BoxCollider2D>();
  context.ResolveComponent(fields, "col", watch.col);
}

void MakeBoost(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Boost& boost = object.AddComponent<Boost>();
  fields.Read("boost", boost.boost);
  context.ResolveComponent(fields, "cam", boost.cam);
}

void MakeRoof(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  context.ResolveComponent(fields, "car", object.AddComponent<Roof>().car);
}

void MakeParalax(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Paralax& layer = object.AddComponent<Paralax>();
  context.ResolveComponent(fields, "cam", layer.cam);
  fields.Read("parallaxEffectx", layer.parallaxEffectx);
  fields.Read("parallaxEffecty", layer.parallaxEffecty);
}

void MakeCameraMoving(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  CameraMoving& camera = object.AddComponent<CameraMoving>();
  context.ResolveObject(fields, "target", camera.target);
  fields.Read("smoothing", camera.smoothing);
  fields.Read("camstartx", camera.camstartx);
  fields.Read("camstarty", camera.camstarty);
  fields.Read("targetShift", camera.targetShift);
  fields.Read("stopCamHor", camera.stopCamHor);
  fields.Read("keepInView", camera.keepInView);
}

}  // namespace

void RegisterRaceComponents(ComponentRegistry& registry) {
  registry.Register("CarController", MakeCarController);
  registry.Register("CarManager", MakeCarManager);
  registry.Register("GameManager", MakeGameManager);
  registry.Register("Boost", MakeBoost);
  registry.Register("BackWheel", MakePlain<BackWheel>);
  registry.Register("Roof", MakeRoof);
  registry.Register("Paralax", MakeParalax);
  registry.Register("LoadScene", MakeLoadScene);
  registry.Register("Resources", MakeResources);
  registry.Register("Championship", MakePlain<Championship>);
  registry.Register("CheckPoint", MakePlain<CheckPoint>);
  registry.Register("CollisionDistance", MakeCollisionDistance);
  registry.Register("CameraMoving", MakeCameraMoving);
}
