/*
 * These tests cover what acts on the car and what follows it: ground and roof contacts, the boost
 * push, triggers on the road, rescues, the camera and the parallax layers. Obstacles are given to
 * extras before StartRace, which builds them into the scene. A typical test then drives or drops
 * the car, waits with RunUntil for a flag or event, and reads titles, events or stored
 * achievements. ParallaxTest needs no car and loads a small scene of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu/Localization.h"
#include "platform/render/Camera.h"

#include "persistence/PrefKeys.h"
#include "platform/render/SpriteRenderer.h"
#include "race/RaceRig.h"
#include "vehicle/Paralax.h"
#include "support/ParamNames.h"

namespace {

class CarPartsTest : public RaceRig {
 protected:
  // The tag tells the car's parts what they have touched. A trigger box reports the contact but
  // lets the car drive through, while a solid one carries it.
  static GameObject& StaticBox(Scene& s, const char* name, const char* tag, Vec2 position, Vec2 size,
                               bool trigger = false) {
    GameObject& object = s.CreateObject(name);
    object.tag = tag;
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return object;
  }

  // The momentum of the car's bodies along x: forces on one of them show here whole.
  float MomentumX() {
    float momentum = 0.0f;
    for (Rigidbody2D* body : car->gameObject().GetComponentsInChildren<Rigidbody2D>()) {
      // Forces that the joints exert between these bodies cancel out in the sum, which leaves only
      // the pushes from outside.
      momentum += body->mass() * body->velocity().x;
    }
    return momentum;
  }
};

TEST_F(CarPartsTest, BackWheelMeasuresAJumpAndTheCarKnowsItIsGrounded) {
  StartRace();
  // The car needs a moment to settle on the road before the grounded flag means anything.
  RunSeconds(1.0f);
  EXPECT_TRUE(CarController::grounded);
  car->transform().SetPosition({10.0f, 4.0f});
  // Every body gets the same velocity, so the wheels and the chassis fly on together and the
  // joints do not slow the car down.
  for (Rigidbody2D* body : car->gameObject().GetComponentsInChildren<Rigidbody2D>()) body->SetVelocity({8.0f, 0.0f});
  RunFrames(3);
  EXPECT_FALSE(CarController::grounded);
  auto* wheel = car->gameObject().GetComponentInChildren<BackWheel>();
  ASSERT_TRUE(RunUntil(3.0f, [] { return CarController::grounded; }));
  EXPECT_FALSE(wheel->isJump);
  // At 8 units per second the car covers three units in 0.375 s, so a longer flight gives a whole
  // number above 2.
  EXPECT_GT(PlayerPrefs::GetInt(PrefKeys::Achiev(16)), 2);  // whole world units of the jump
}

TEST_F(CarPartsTest, RollingFromGroundOntoAnOverpassStartsAJumpWhileOnIt) {
  // The box is 12 wide around x = 10, so it spans 4 to 16, and its top lies only 0.1 above the
  // road. The wheel can roll onto it without leaving the ground first.
  extras = [](Scene& s) { StaticBox(s, "Overpass", "Overpass", {10.0f, 0.05f}, {12.0f, 0.1f}); };
  StartRace();
  auto* wheel = car->gameObject().GetComponentInChildren<BackWheel>();
  carManager->GasDown();
  // The back wheel touches the overpass while it still touches the road: a landing
  // of about 0, then the road's end starts a jump though the wheel is on the overpass.
  ASSERT_TRUE(RunUntil(10.0f, [&] { return wheel->isJump; }));
  EXPECT_FALSE(CarController::grounded);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(16)), 0);
  // The lower bound is 3.5 and not 4 because the wheel's rim reaches the edge before its centre
  // does.
  EXPECT_GT(wheel->transform().position().x, 3.5f);
  EXPECT_LT(wheel->transform().position().x, 16.0f);
}

// The flag has to work both ways: it is set while the roof lies on the road and cleared once the
// car is lifted off. A flag that stuck would keep a righted car marked as overturned.
TEST_F(CarPartsTest, RoofOnTheRoadStopsThePushes) {
  StartRace();
  car->transform().SetPosition({0.0f, 1.0f});
  car->transform().SetRotation(180.0f);
  ASSERT_TRUE(RunUntil(3.0f, [&] { return car->isRoof; }));
  car->transform().SetPosition({0.0f, 3.0f});
  car->transform().SetRotation(0.0f);
  ASSERT_TRUE(RunUntil(3.0f, [&] { return !car->isRoof; }));
}

TEST_F(CarPartsTest, BoostPushesHarderOnTheGround) {
  StartRace();
  car->boost = 80.0f;
  carManager->GetNitro(true);
  // Both runs begin from the same height, attitude, rest and boost, so their momentum gains differ
  // only through the grounded flag.
  auto pushOverSteps = [&](bool grounded) {
    car->transform().SetPosition({0.0f, 40.0f});
    car->transform().SetRotation(0.0f);
    for (Rigidbody2D* body : car->gameObject().GetComponentsInChildren<Rigidbody2D>()) {
      body->SetVelocity({0.0f, 0.0f});
      body->SetAngularVelocity(0.0f);
    }
    RunFrames(3);
    // The flag is static and is forced by hand. At a height of 40 no wheel touches anything, so no
    // contact overwrites it during the measured steps.
    CarController::grounded = grounded;
    car->boost = 80.0f;
    const float before = MomentumX();
    RunFrames(6);  // five physics steps of 0.02 s
    return MomentumX() - before;
  };
  // The expected difference is 60: a fifth of a push of 3000, acting for 0.1 s. Comparing the two
  // runs removes everything that is the same in both.
  const float inTheAir = pushOverSteps(false);
  const float onTheGround = pushOverSteps(true);
  EXPECT_GT(inTheAir, 0.0f);
  // The pusher's extra fifth on the ground, over the same steps; the drive's own
  // boost push is the same in both.
  EXPECT_NEAR(onTheGround - inTheAir, 0.2f * 3000.0f * 0.1f, 10.0f);
}

TEST_F(CarPartsTest, CameraEasesOutWhileBoostingAndBackAfter) {
  StartRace();
  auto* camera = Camera::Main(scene());
  car->boost = 80.0f;
  carManager->GetNitro(true);
  RunSeconds(1.5f);
  EXPECT_GT(camera->orthographicSize, 7.9f);
  // The boost press also starts the race, without any gas.
  EXPECT_TRUE(race->isRace);
  carManager->GetNitro(false);
  RunSeconds(2.5f);
  EXPECT_LT(camera->orthographicSize, 7.01f);

  car->isFinish = true;  // a finished car neither pushes nor zooms
  car->boost = 80.0f;
  // The boost is full and the button pressed, so the finish alone is what holds the camera at its
  // resting size.
  carManager->GetNitro(true);
  RunSeconds(1.0f);
  EXPECT_LT(camera->orthographicSize, 7.01f);
}

TEST_F(CarPartsTest, PetrolRefillsUnlessTheTankIsEmpty) {
  extras = [](Scene& s) { StaticBox(s, "Petrol", "Petrol", {12.0f, 1.0f}, {1.0f, 2.0f}, true); };
  StartRace();
  // The tank starts low, so a level near startFuel can only come from the refill. The unit of
  // slack covers the fuel burnt between the box and x = 14.
  car->fuel = 5.0f;
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return car->transform().position().x > 14.0f; }));
  EXPECT_GT(car->fuel, car->startFuel - 1.0f);
  EXPECT_FALSE(EventsOf("trigger").empty());
}

TEST_F(CarPartsTest, AnEmptyTankIsNotRefilled) {
  extras = [](Scene& s) { StaticBox(s, "Petrol", "Petrol", {3.0f, 1.0f}, {1.0f, 2.0f}, true); };
  StartRace();
  // The flag decides here: once the tank has counted as empty, standing in the petrol box no
  // longer helps.
  car->noFuel = true;
  car->fuel = 0.0f;
  car->transform().SetPosition({3.0f, 1.5f});
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(car->fuel, 0.0f);
}

TEST_F(CarPartsTest, TheEndFinishesOrAfterTheGameShowsFinish) {
  extras = [](Scene& s) { StaticBox(s, "TheEnd", "TheEnd", {8.0f, 1.0f}, {1.0f, 3.0f}, true); };
  StartRace();
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return car->isFinish; }));
  // The race stops at the trigger itself, before the result title appears.
  EXPECT_FALSE(race->isRace);
  RunSeconds(3.0f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Stage completed!"});
}

TEST_F(CarPartsTest, UnderMoonGravityTheCameraKeepsTheCarInView) {
  StartRace();
  GameObject* cameraObject = Named("SceneCamera");
  const Camera* camera = cameraObject->GetComponent<Camera>();
  car->rb->SetGravityScale(-3.0f);  // the car floats up faster and faster
  carManager->GasDown();
  float farthest = 0.0f;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    RunFrames(1);
    const Vec2 seen = car->transform().position() - cameraObject->transform().position();
    const Vec2 half = camera->HalfExtents(4.0f / 3.0f);
    // Each distance is divided by half the view, so 1 is the edge of the screen. Keeping the
    // largest value over all 240 frames catches even a brief moment out of view.
    farthest = std::max({farthest, std::fabs(seen.x) / half.x, std::fabs(seen.y) / half.y});
  }
  EXPECT_GT(car->transform().position().y, 50.0f);  // it really flew off
  EXPECT_LT(farthest, 1.0f);
}

TEST_F(CarPartsTest, AStageCompletedInRussianIsSpeltRight) {
  extras = [](Scene& s) { StaticBox(s, "TheEnd", "TheEnd", {8.0f, 1.0f}, {1.0f, 3.0f}, true); };
  StartRace();
  Localization::currentLanguage = 7;
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return car->isFinish; }));
  RunSeconds(3.0f);
  // The language is static, so it is set back for the tests that follow. The title has been
  // recorded by then and is not affected.
  Localization::currentLanguage = 0;
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Этап завершён!"});
}

TEST_F(CarPartsTest, TheEndAfterTheGameWasDoneShowsFinishAtOnce) {
  // This is stored before the race starts. With it the same trigger gives the title Finish and
  // leaves isFinish false, so the ordinary stage ending is not run.
  PlayerPrefs::SetString(PrefKeys::kGameDone, "Yes");
  extras = [](Scene& s) { StaticBox(s, "TheEnd", "TheEnd", {8.0f, 1.0f}, {1.0f, 3.0f}, true); };
  StartRace();
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return !EventsOf("trigger").empty(); }));
  RunSeconds(1.1f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Finish"});
  EXPECT_FALSE(car->isFinish);
}

TEST_F(CarPartsTest, BridgeFallStartsANewRunWithoutAResult) {
  extras = [](Scene& s) { StaticBox(s, "BridgeFall", "BridgeFall", {6.0f, 1.0f}, {1.0f, 3.0f}, true); };
  StartRace();
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return !EventsOf("newRun").empty(); }));
  // Two seconds is longer than a title needs to appear, so a result started by the fall would be
  // seen.
  RunSeconds(2.0f);
  EXPECT_TRUE(ResultTitles().empty());
}

TEST_F(CarPartsTest, RescueWithTheLastLifeThenABreakdown) {
  StartRace();
  // With one life the first flip can still be rescued, which uses it up. The second flip then
  // finds none and must end the run.
  race->countLife = 1;
  car->transform().SetPosition({0.0f, 1.0f});
  car->transform().SetRotation(180.0f);
  RunSeconds(3.0f);
  ASSERT_TRUE(car->isRec);
  carManager->RescueCar();
  EXPECT_EQ(race->countLife, 0);
  EXPECT_EQ(EventsOf("rescue").size(), 1u);
  RunSeconds(2.0f);
  // The car is flipped where it now stands, keeping its x, and low enough to land on its roof
  // again.
  car->transform().SetPosition({car->transform().position().x, 1.5f});
  car->transform().SetRotation(180.0f);
  RunSeconds(4.0f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Car broke down"});
}

TEST_F(CarPartsTest, SunsetEndsTheRunOnce) {
  StartRace();
  carManager->GasDown();
  // Just over a second is left, so the countdown runs out early in the three seconds and leaves
  // time for the title, and for a second one if it were wrongly given.
  race->remainingTime = 1.01f;
  RunSeconds(3.0f);
  EXPECT_TRUE(race->isSunHasSet);
  EXPECT_FALSE(car->isGasPush);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"The sun has set"});
}

TEST_F(CarPartsTest, ClosingSequenceScreamsThenShowsTheEnd) {
  StartRace();
  GameObject& overlay = scene().CreateObject("Transition");
  overlay.AddComponent<Animation>();
  // The overlay starts hidden, so finding it active later shows that the sequence switched it on.
  overlay.SetActive(false);
  race->transiction = &overlay;
  auto* engine = car->gameObject().GetComponent<AudioSource>();
  car->GameDone();
  EXPECT_FLOAT_EQ(engine->volume, 0.2f);
  RunSeconds(1.1f);
  EXPECT_TRUE(race->isFad);
  EXPECT_TRUE(overlay.activeSelf());
  EXPECT_EQ(overlay.GetComponent<Animation>()->lastPlayed(), "Transaction2");
  // The sequence is checked at 1.1, 4.1 and 14.1 seconds after GameDone. The event counts make
  // sure that the second step has not come early and that no step is repeated.
  RunSeconds(3.0f);
  ASSERT_EQ(EventsOf("closing").size(), 1u);
  EXPECT_EQ(EventsOf("closing")[0].Text("step"), "scream");
  RunSeconds(10.0f);
  ASSERT_EQ(EventsOf("closing").size(), 2u);
  EXPECT_EQ(EventsOf("closing")[1].Text("step"), "toBeContinued");
  EXPECT_FLOAT_EQ(engine->volume, 0.0f);
}

TEST_F(CarPartsTest, RestartPutsTheCarBackAtTheStart) {
  StartRace();
  // This is a copy taken before driving, so it still holds the start when the car has moved away.
  const Vec2 start = car->startPosition;
  carManager->GasDown();
  RunSeconds(2.0f);
  carManager->ResetCar();
  EXPECT_EQ(car->transform().position(), start);
}

TEST_F(CarPartsTest, CameraFollowsTheCarWithItsOffset) {
  StartRace();
  auto* follower = scene().FindObjectOfType<CameraMoving>();
  follower->camstartx = 3.0f;
  follower->camstarty = 1.0f;
  follower->smoothing = 1000.0f;  // smoothing times the step above 1 snaps
  RunFrames(3);
  const Vec2 carPosition = car->transform().position();
  EXPECT_NEAR(follower->transform().position().x, carPosition.x + 3.0f, 1e-3f);
  EXPECT_NEAR(follower->transform().position().y, carPosition.y + 1.0f, 0.05f);
}

struct LayerCase {
  float effect;
  float cameraX;
  float expectedStart;
};

class ParallaxTest : public LoopFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(ParallaxTest, LayerJumpsOneWidthPerFrameUntilItHasCaughtUp) {
  const LayerCase c = GetParam();
  Load("layers", [](Scene& s) {
    GameObject& camera = s.CreateObject("Camera");
    camera.AddComponent<CameraMoving>();
    GameObject& layer = s.CreateObject("Layer");
    layer.AddComponent<SpriteRenderer>().size = {10.0f, 5.0f};
    layer.AddComponent<Paralax>().cam = camera.GetComponent<CameraMoving>();
  });
  auto* layer = scene().Find("Layer")->GetComponent<Paralax>();
  layer->parallaxEffectx = c.effect;
  EXPECT_FLOAT_EQ(layer->length, 10.0f);
  scene().Find("Camera")->transform().SetPosition({c.cameraX, 0.0f});
  RunFrames(1);
  // A layer that is several widths behind may move only one width in this frame: for a start of 40
  // it stands at 10 here.
  EXPECT_FLOAT_EQ(layer->startposx, std::min(c.expectedStart, 10.0f));  // one width in the first frame
  // Ten frames are more than the three further jumps the farthest case needs, so they also show
  // that the layer stops once it has caught up.
  RunFrames(10);
  EXPECT_FLOAT_EQ(layer->startposx, c.expectedStart);
  EXPECT_FLOAT_EQ(layer->transform().position().x, c.cameraX * c.effect + c.expectedStart);
}

// What counts is the camera's lead, cameraX * (1 - effect). At effect 0.5 and camera 45 the lead
// is 22.5, so the start moves to 10 and then 20 and the layer stands at 22.5 + 20 = 42.5. At
// effect 1 the layer travels with the camera and does not jump.
INSTANTIATE_TEST_SUITE_P(Layers, ParallaxTest,
                         ::testing::Values(LayerCase{0.0f, 5.0f, 0.0f}, LayerCase{0.0f, 10.5f, 10.0f},
                                           LayerCase{0.0f, 45.0f, 40.0f}, LayerCase{0.5f, 45.0f, 20.0f},
                                           LayerCase{1.0f, 45.0f, 0.0f}),
                         [](const auto& info) { return "Effect" + ParamNames::Number(info.param.effect) + "CameraAt" + ParamNames::Number(info.param.cameraX); });

}  // namespace
