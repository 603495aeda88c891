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
#include "race/LoadScene.h"
#include "rating/Championship.h"
#include "vehicle/BackWheel.h"
#include "vehicle/Paralax.h"
#include "vehicle/Roof.h"
#include "vehicle/Boost.h"
#include "vehicle/CameraMoving.h"
#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"

// The field lists follow the same pattern as the garage and menu ones: a key, the field it fills
// and, where needed, a range or the kind of name. Types without values get an empty lambda, and
// CollisionDistance adds a step of its own after the list.
void RegisterRaceComponents(ComponentRegistry& registry) {
  registry.Add<CarController>("CarController", [](CarController& c, auto& v) {
    v("maxSpeed", c.maxSpeed);
    v("fuel", c.fuel);
    v("boost", c.boost);
    // The spelling of this key, like that of "deltaStrenght" below, is part of the scene format.
    // Correcting it here alone would leave the value in existing scene data unmatched.
    v("consuption", c.consuption);
    v("boostCons", c.boostCons);
    v("boostRec", c.boostRec);
    v("deltaStrenght", c.deltaStrenght);
    // The only number of the car with a declared range. It starts at 0.05 rather than 0, so an
    // acceleration of zero or below is outside it.
    v("accel", c.accel, FieldRange{0.05, 20});
    v("wheelSpeed", c.wheelSpeed);
    v("balanceGas", c.balanceGas);
    v("carEffect", c.carEffect);
    v("dust", c.dust);
    v("boostEffect", c.boostEffect);
    v("smokeEffect", c.smokeEffect);
    v("resButton", c.resButton);
    // The three arrows are references to objects, separate from the numbers "maxSpeed", "fuel" and
    // "boost" above.
    v("speedArrow", c.speedArrow);
    v("fuelArrow", c.fuelArrow);
    v("boostArrow", c.boostArrow);
    v("endFuel", c.endFuel);
    v("endBoost", c.endBoost);
    v("fuelEnd", c.fuelEnd);
    v("tooSlow", c.tooSlow);
    v("saveLoadManager", c.saveLoadManager);
  });
  // Ties the race's cars to its camera: it refers to the CarController and CameraMoving components
  // registered in this same function.
  registry.Add<CarManager>("CarManager", [](CarManager& c, auto& v) {
    v("carControllers", c.carControllers);
    v("cameraMoving", c.cameraMoving);
  });
  // Several keys differ by a few letters, so check both sides when editing: "destoiesText" and
  // "destroiesTextDol" are spelled differently, and "transiction" here is not the "transaction" of
  // LoadScene.
  registry.Add<GameManager>("GameManager", [](GameManager& c, auto& v) {
    v("stages", c.stages);
    v("endPos", c.endPos);
    v("saveLoadManager", c.saveLoadManager);
    v("remTimeText", c.remTimeText);
    v("racingTimeText", c.racingTimeText);
    v("stopWatch", c.stopWatch);
    v("sliderDistance", c.sliderDistance);
    // A different slider from "sliderRecordDistance" further down; the ending "Map" is all that
    // tells the two keys apart.
    v("sliderRecordDistanceMap", c.sliderRecordDistanceMap);
    v("pauseWin", c.pauseWin);
    v("lockWin", c.lockWin);
    v("music", c.music);
    v("enableLifes", c.enableLifes);
    v("roadCollider", c.roadCollider);
    v("transiction", c.transiction);
    v("resultWin", c.resultWin);
    v("bonusWin", c.bonusWin);
    v("bonusText", c.bonusText);
    v("sliderResultDistance", c.sliderResultDistance);
    v("sliderRecordDistance", c.sliderRecordDistance);
    v("distanceText", c.distanceText);
    v("zombieText", c.zombieText);
    v("destoiesText", c.destoiesText);
    v("avSpeedText", c.avSpeedText);
    // The four keys ending in "Dol" repeat the names of the four texts before them, and three
    // "Plus" texts follow. There is no "Plus" key for the average speed, so the groups do not line
    // up one to one.
    v("distanceTextDol", c.distanceTextDol);
    v("zombieTextDol", c.zombieTextDol);
    v("destroiesTextDol", c.destroiesTextDol);
    v("avSpeedTextDol", c.avSpeedTextDol);
    v("distPlusText", c.distPlusText);
    v("zombiePlusText", c.zombiePlusText);
    v("destrPlusText", c.destrPlusText);
    v("totalMoneyText", c.totalMoneyText);
    v("toBeCont", c.toBeCont);
    v("endMusic", c.endMusic);
    v("audioSoucres", c.audioSoucres);
    // A clip is an asset and not an object of the scene, so the name needs the Clip tag to be
    // looked up in the right place. "music" and "endMusic" above carry no tag.
    v("clip", c.clip, NameOf::Clip);
    v("championship", c.championship);
  });
  // "boost" here fills a field of the Boost component and has nothing to do with the key "boost"
  // of CarController.
  registry.Add<Boost>("Boost", [](Boost& c, auto& v) {
    v("boost", c.boost);
    v("cam", c.cam);
  });
  // Nothing to configure, as with CheckPoint below; registering the type is what lets scene data
  // put it on an object.
  registry.Add<BackWheel>("BackWheel", [](BackWheel&, auto&) {});
  registry.Add<Roof>("Roof", [](Roof& c, auto& v) { v("car", c.car); });
  registry.Add<Paralax>("Paralax", [](Paralax& c, auto& v) {
    v("cam", c.cam);
    v("parallaxEffectx", c.parallaxEffectx);
    v("parallaxEffecty", c.parallaxEffecty);
  });
  registry.Add<LoadScene>("LoadScene", [](LoadScene& c, auto& v) { v("transaction", c.transaction); });
  registry.Add<Resources>("Resources", [](Resources& c, auto& v) { v("playerMoney", c.playerMoney); });
  registry.Add<CheckPoint>("CheckPoint", [](CheckPoint&, auto&) {});
  // The third argument supplies a default that a field list cannot express, since it depends on
  // what else sits on the object.
  registry.Add<CollisionDistance>(
      "CollisionDistance", [](CollisionDistance& c, auto& v) { v("col", c.col); },
      // The object's own box collider unless the scene names another object's.
      [](CollisionDistance& c, const SceneFields&, SceneBuildContext&) {
        // A collider that is already set is kept. If the object has no BoxCollider2D either, col
        // stays empty, so a scene has to provide one or the other.
        if (!c.col) c.col = c.gameObject().template GetComponent<BoxCollider2D>();
      });
  // The camera's start, shift and limits come from the scene, so they can differ between race
  // scenes without a code change.
  registry.Add<CameraMoving>("CameraMoving", [](CameraMoving& c, auto& v) {
    v("target", c.target);
    v("smoothing", c.smoothing);
    v("camstartx", c.camstartx);
    v("camstarty", c.camstarty);
    v("targetShift", c.targetShift);
    v("stopCamHor", c.stopCamHor);
    v("keepInView", c.keepInView);
  });
}
