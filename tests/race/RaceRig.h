/*
 * Builds a complete race scene by hand and gives tests the means to run it and read what it
 * reports. StartRace loads the scene through Build and then takes the car, race and car manager
 * from their singletons, so those pointers are null before it and belong to that loaded scene.
 * SetUp installs a listener that copies game events into a list, which EventsOf and ResultTitles
 * filter. A test that needs objects of its own sets extras before calling StartRace.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "achievements/Achievements.h"
#include "boxes/NoticeUI.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameEvents.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterials.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "menu/Settings.h"
#include "support/LoopFixture.h"
#include "race/LoadScene.h"
#include "vehicle/BackWheel.h"
#include "vehicle/Boost.h"
#include "vehicle/CameraMoving.h"
#include "vehicle/Roof.h"
#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"
#include "world/Ragdoll.h"

// A small race on a real physics world: a flat road, a two-wheeled car with the
// usual tuning, the race manager and the dashboard objects the car talks to.
class RaceRig : public LoopFixture {
 protected:
  struct Event {
    std::string kind;
    GameEvents::Fields fields;
    // Gives the first field with this key, or an empty string when there is none. The field must
    // hold a string: std::get throws for any other type.
    std::string Text(const std::string& key) const {
      for (const auto& [name, value] : fields) {
        if (name == key) return std::get<std::string>(value);
      }
      return {};
    }
  };

  // Tuning of the test car: simple numbers that the expectations can follow.
  struct Tuning {
    float maxSpeed = -1800.0f;
    float fuel = 40.0f;
    float boost = 80.0f;
    float consuption = 6.0f;
    float boostCons = 30.0f;
    int boostRec = 5;
    float accel = 0.6f;  // the car model's ramp to its top speed, per second
    float bodyMass = 400.0f;
    // The road's right end. It has to stay beyond endX, or the car would run out of ground before
    // the finish.
    float roadLength = 2000.0f;
    float endX = 1500.0f;
    int pusher = 3000;  // the boost pusher's force
  };

  void SetUp() override {
    LoopFixture::SetUp();
    // Stored preferences outlast a fixture, so they are wiped before and after a test to keep
    // saved progress from leaking into the next.
    PlayerPrefs::DeleteAll();
    Physics2D::ResetLayerCollisions();
    // The listener captures this, which is why TearDown has to remove it.
    GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) {
      events.push_back({kind, fields});
    });
  }

  void TearDown() override {
    // Removed before the base class tears down, so that events raised from then on do not reach
    // this object.
    GameEvents::SetListener(nullptr);
    PlayerPrefs::DeleteAll();
    LoopFixture::TearDown();
  }

  // Builds the race and runs until it has started; the car stands on the road.
  void StartRace() { StartRace(Tuning{}); }
  // A failed ASSERT in here leaves only this function, not the calling test, which would go on
  // with null pointers.
  void StartRace(const Tuning& tuning) {
    // The race sits at build index 2 like a real map: 0 and 1 are the start scene
    // and the menu the race may hand over to.
    if (catalog.scenes.empty()) {
      // Skipped when the catalog already has entries, so a test can supply its own scenes first
      // and a second StartRace adds no duplicates.
      catalog.scenes.push_back({"StartScene", nullptr});
      catalog.scenes.push_back({"Menu", nullptr});
    }
    // The tuning is captured by value because the parameter may refer to a temporary, as in the
    // overload without arguments.
    Load("race", [this, tuning](Scene& s) { Build(s, tuning); });
    // Read after Load, since the components exist only once the scene has been built.
    car = CarController::instance.get();
    race = GameManager::instance.get();
    carManager = CarManager::instance.get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(race, nullptr);
    ASSERT_NE(carManager, nullptr);
  }

  // Adding a half rounds to the nearest frame, so a product that lands just below a whole number
  // does not lose one: 0.1 s gives 6 frames.
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Returns copies in the order the events arrived.
  std::vector<Event> EventsOf(const std::string& kind) const {
    std::vector<Event> found;
    for (const auto& event : events) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }

  // Many dashboard objects start switched off, so the lookup has to include inactive ones.
  GameObject* Named(const char* name) { return scene().FindIncludingInactive(name); }

  // Runs frames until the condition holds or the time is up; true when it held.
  template <class Condition>
  bool RunUntil(float seconds, Condition condition) {
    // The condition is tested before each frame, so one that already holds costs no frame. Two
    // seconds allow up to 120 frames, and the return below tests once more after the last.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      if (condition()) return true;
      RunFrames(1);
    }
    return condition();
  }

  // The titles of the results the race manager was asked for, in order.
  std::vector<std::string> ResultTitles() const {
    std::vector<std::string> titles;
    // A result without a title still adds an empty string, so the number of titles equals the
    // number of results.
    for (const auto& event : EventsOf("result")) titles.push_back(event.Text("title"));
    return titles;
  }

  // Adds objects of a test's own to the race (a trigger, a ramp) while it is built.
  std::function<void(Scene&)> extras;

  // These three do not own anything and are not refreshed when another scene is loaded later in
  // the test.
  CarController* car = nullptr;
  GameManager* race = nullptr;
  CarManager* carManager = nullptr;
  // Grows from SetUp onwards and is not cleared by StartRace, so events raised while the race
  // loads are in it too.
  std::vector<Event> events;

 private:
  // The components are added first and the active state is set last.
  static GameObject& Label(Scene& s, const char* name, bool active, bool withAnimation) {
    GameObject& object = s.CreateObject(name);
    object.AddComponent<Text>();
    if (withAnimation) object.AddComponent<Animation>();
    object.SetActive(active);
    return object;
  }

  // Objects are made before whatever refers to them: managers and dashboard, then the race
  // manager, the camera, the car and finally the car manager.
  void Build(Scene& s, const Tuning& tuning) {
    GameObject& managers = s.CreateObject("Managers");
    auto& saveLoad = managers.AddComponent<SaveLoadManager>();
    auto& achievements = managers.AddComponent<Achievements>();
    saveLoad.achCollection = &achievements;
    managers.AddComponent<NoticeUI>();
    managers.AddComponent<LoadScene>();
    auto& materials = managers.AddComponent<PhysicsMaterials>();
    // The handles are kept because the road and the wheels, built further down, share these
    // materials.
    auto road = materials.Add("Road", 0.5f, 0.0f);
    auto tire = materials.Add("Tire", 1.0f, 0.0f);

    GameObject& ground = s.CreateObject("Road");
    ground.tag = "Ground";
    auto& chain = ground.AddComponent<ChainCollider2D>();
    // Flat at height 0, and starting at -50 so that there is road behind the car, which stands at
    // x = 0.
    chain.SetPoints({{-50.0f, 0.0f}, {tuning.roadLength, 0.0f}});
    chain.SetSharedMaterial(road);

    Label(s, "TooSlow", false, true);
    Label(s, "FuelEnd", false, false);
    GameObject& endFuel = s.CreateObject("EndFuel");
    endFuel.AddComponent<Animation>();
    endFuel.SetActive(false);
    s.CreateObject("EndBoost").SetActive(false);
    s.CreateObject("SpeedArrow");
    s.CreateObject("FuelArrow");
    s.CreateObject("BoostArrow");
    GameObject& rescue = s.CreateObject("Rescue");
    rescue.SetActive(false);
    std::vector<Ref<GameObject>> lives;
    // The race manager gets these in the order of the list, Life0 first.
    for (const char* name : {"Life0", "Life1", "Life2"}) lives.emplace_back(&s.CreateObject(name));
    GameObject& remTime = s.CreateObject("RemTimeText");
    remTime.AddComponent<Text>();
    GameObject& watch = s.CreateObject("RacingTimeText");
    watch.AddComponent<Text>();
    GameObject& distance = s.CreateObject("SliderDistance");
    distance.AddComponent<Slider>();
    GameObject& pause = s.CreateObject("PauseWin");
    pause.SetActive(false);
    GameObject& lock = s.CreateObject("LockWin");
    lock.SetActive(false);

    GameObject& raceObject = s.CreateObject("RaceManager");
    auto& manager = raceObject.AddComponent<GameManager>();
    // A single finish point, at road height.
    manager.endPos = {{tuning.endX, 0.0f}};
    manager.saveLoadManager = &saveLoad;
    manager.enableLifes = lives;
    manager.remTimeText = remTime.GetComponent<Text>();
    manager.racingTimeText = watch.GetComponent<Text>();
    manager.sliderDistance = distance.GetComponent<Slider>();
    manager.pauseWin = &pause;
    manager.lockWin = &lock;

    GameObject& cameraObject = s.CreateObject("SceneCamera");
    cameraObject.tag = "SceneCamera";
    auto& camera = cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<CameraMoving>();

    GameObject& body = s.CreateObject("Car");
    body.tag = "Car";
    body.layer = 6;
    // The wheels hang 0.55 below this with a radius of 0.42, so they start 1.2 - 0.55 - 0.42 =
    // 0.23 above the road and the car drops the rest.
    body.transform().SetPosition({0.0f, 1.2f});
    auto& bodyRb = body.AddComponent<Rigidbody2D>();
    bodyRb.SetMass(tuning.bodyMass);
    body.AddComponent<BoxCollider2D>().SetSize({3.0f, 0.7f});
    body.AddComponent<AudioSource>();
    std::vector<Rigidbody2D*> wheels;
    // Front first, then back. The joints and wheelSpeed below rely on this order: wheels[0] is the
    // front wheel and wheels[1] the back one.
    for (float x : {1.1f, -1.1f}) {
      GameObject& wheel = s.CreateObject(x > 0 ? "FrontWheel" : "BackWheel", &body);
      wheel.tag = "Car";
      wheel.layer = 6;
      wheel.transform().localPosition = {x, -0.55f};
      auto& wheelRb = wheel.AddComponent<Rigidbody2D>();
      wheelRb.SetMass(20.0f);
      auto& circle = wheel.AddComponent<CircleCollider2D>();
      circle.SetRadius(0.42f);
      circle.SetSharedMaterial(tire);
      if (x < 0) wheel.AddComponent<BackWheel>();
      wheels.push_back(&wheelRb);
    }
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      auto& joint = body.AddComponent<WheelJoint2D>();
      joint.SetConnectedBody(wheels[i]);
      // The wheel is a child of the body, so its local position is also the anchor in the body's
      // coordinates, and the joint starts without an offset.
      joint.SetAnchor(wheels[i]->transform().localPosition);
      joint.SetSuspension({4.5f, 0.75f});
      // Index 0 is the front wheel, so the back wheel gets the larger second value, 800 against
      // 500.
      joint.SetMotor({0.0f, i == 0 ? 500.0f : 800.0f});
      joint.SetUseMotor(false);
    }
    GameObject& boostEffect = s.CreateObject("BoostEffect", &body);
    GameObject& flame = s.CreateObject("Flame", &boostEffect);
    flame.SetActive(false);
    s.CreateObject("BoostSound", &boostEffect).AddComponent<AudioSource>();
    GameObject& dust = s.CreateObject("Dust", &body);
    dust.AddComponent<ParticleSystem>();

    // Added ahead of the CarController. Phases run by place on the object, so swapping the two
    // would change which acts first in a frame.
    auto& pusher = body.AddComponent<Boost>();
    pusher.boost = tuning.pusher;
    pusher.cam = &camera;

    auto& controller = body.AddComponent<CarController>();
    controller.maxSpeed = tuning.maxSpeed;
    controller.fuel = tuning.fuel;
    controller.boost = tuning.boost;
    controller.consuption = tuning.consuption;
    controller.boostCons = tuning.boostCons;
    controller.boostRec = tuning.boostRec;
    controller.accel = tuning.accel;
    // The back wheel, by the order in which the loop above filled the list.
    controller.wheelSpeed = wheels[1];
    controller.balanceGas = &bodyRb;
    controller.dust = dust.GetComponent<ParticleSystem>();
    controller.boostEffect = &boostEffect;
    controller.resButton = &rescue;
    // The names here and below must match the ones used when the dashboard was built. For FuelEnd
    // and TooSlow the result is dereferenced at once, so a mismatch there would crash.
    controller.speedArrow = s.FindIncludingInactive("SpeedArrow");
    controller.fuelArrow = s.FindIncludingInactive("FuelArrow");
    controller.boostArrow = s.FindIncludingInactive("BoostArrow");
    controller.endFuel = &endFuel;
    controller.endBoost = s.FindIncludingInactive("EndBoost");
    controller.fuelEnd = s.FindIncludingInactive("FuelEnd")->GetComponent<Text>();
    controller.tooSlow = s.FindIncludingInactive("TooSlow")->GetComponent<Text>();
    controller.saveLoadManager = &saveLoad;
    GameObject& roof = s.CreateObject("Roof", &body);
    roof.tag = "Car";
    roof.layer = 6;
    // The body's box reaches 0.35 above its centre and this one starts at 0.42 - 0.06 = 0.36, so
    // the roof sits just clear of it.
    roof.transform().localPosition = {0.0f, 0.42f};
    roof.AddComponent<BoxCollider2D>().SetSize({1.2f, 0.12f});
    roof.AddComponent<Roof>().car = &controller;
    body.SetActive(false);  // the car manager switches the selected car on

    auto& cars = s.CreateObject("CarManager").AddComponent<CarManager>();
    // The list holds this one car, so it is the only one the manager can select.
    cars.carControllers = {&controller};
    cars.cameraMoving = cameraObject.GetComponent<CameraMoving>();
    // Runs last, so a test's own code can find any object of the race by name and override values
    // set above.
    if (extras) extras(s);
  }
};
