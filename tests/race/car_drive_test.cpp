/*
 * These tests run the car through simulated physics and check how it drives, burns fuel and boost,
 * applies upgrades, counts tricks and ends a run. Preferences and Tuning are set before StartRace
 * wherever the race has to pick them up as it starts. Where single steps matter, a StepProbe on
 * the car's object records them for comparison afterwards. A result title appears about a second
 * after its cause, so tests wait a little longer than that before reading ResultTitles. Comparing
 * the whole list of titles also proves that no second result followed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/MapRoster.h"
#include "persistence/PrefKeys.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "race/RaceRig.h"
#include "world/Weapon.h"
#include "support/ParamNames.h"

namespace {

// Runs after the car in every physics step and keeps what the step left.
class StepProbe final : public Component {
 public:
  // Motor speeds and maxSpeedT are negative when driving forward, so full speed is the lowest
  // value, while vx is positive in that direction.
  struct Sample {
    float front;
    float back;
    float maxSpeedT;
    float vx;
    bool showResult;
  };
  explicit StepProbe(CarController& car) : car_(&car) {}
  void FixedUpdate() override {
    samples.push_back({car_->frontWheel.motorSpeed, car_->backWheel.motorSpeed, car_->maxSpeedT,
                       car_->BodyVelocity().x, car_->isShowResult});
  }
  std::vector<Sample> samples;

 private:
  // Not owned. The probe is added to this car's own object.
  CarController* car_;
};

class CarDriveTest : public RaceRig {
 protected:
  // Call this after StartRace, since it needs the car, and before the steps to be recorded.
  StepProbe& Probe() { return car->gameObject().AddComponent<StepProbe>(*car); }

  // Puts the car in the air at a tilt and lets one physics step see it.
  void TiltInTheAir(float degrees) {
    car->transform().SetPosition({0.0f, 20.0f});
    car->transform().SetRotation(degrees);
    // A frame is 1/60 s and a physics step 0.02 s, so a single frame may contain no step. Two
    // frames contain at least one.
    RunFrames(2);
  }

  // Drives off, lets go of the gas and waits for the car to stand: the too-slow
  // label it returns is then showing.
  GameObject* StopAfterDrivingOff() {
    StartRace();
    carManager->GasDown();
    RunSeconds(1.5f);
    carManager->GasUp();
    GameObject* label = Named("TooSlow");
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. The
    // callers assert on the label themselves.
    EXPECT_TRUE(RunUntil(20.0f, [&] { return label->activeSelf(); }));
    return label;
  }
};

TEST_F(CarDriveTest, GasApproachesMaxSpeedAndTheFrontWheelFollowsOneStepLate) {
  StartRace();
  StepProbe& probe = Probe();
  carManager->GasDown();
  RunSeconds(3.0f);
  ASSERT_GT(probe.samples.size(), 100u);
  const float dt = Time::FixedDeltaTime();
  // Each step is compared with the one before it, so the loop starts at the second sample.
  for (std::size_t i = 1; i < probe.samples.size(); ++i) {
    const auto& before = probe.samples[i - 1];
    const auto& now = probe.samples[i];
    // The front motor gets the speed the back motor had one step earlier, so setting both in the
    // same step would fail here.
    EXPECT_FLOAT_EQ(now.front, before.back) << "step " << i;
    // The ramp closes a fixed share of the remaining gap in each step. From rest with maxSpeed
    // -1800, accel 0.6 and a step of 0.02 s, the first change is -1800 * 0.02 * 0.6 = -21.6, and
    // later ones shrink.
    EXPECT_NEAR(now.maxSpeedT, before.maxSpeedT + (car->maxSpeed - before.maxSpeedT) * dt * car->accel, 0.01f);
    EXPECT_LE(now.back, 0.0f);
    EXPECT_GE(now.back, car->maxSpeed);
  }
  EXPECT_GT(car->transform().position().x, 5.0f);
  EXPECT_LT(car->fuel, car->startFuel);
}

TEST_F(CarDriveTest, FuelBurnsAtConsumptionTimesTheMapFactor) {
  StartRace();
  carManager->GasDown();
  // With the base consumption of 6 this should use 10 * 6 * 0.17 = 10.2 units of fuel. The
  // tolerance of 0.05 is a little over two physics steps of burning.
  RunSeconds(10.0f);
  // Map 1, stage 1 burns 0.17 of the car's consumption per second of gas.
  EXPECT_NEAR(car->startFuel - car->fuel, 10.0f * car->consuption * 0.17f, 0.05f);
}

struct BalanceCase {
  int storedMap;
  int storedStage;
  float consK;
};

class MapBalanceTest : public CarDriveTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(MapBalanceTest, FuelFactorFollowsMapAndStage) {
  const BalanceCase c = GetParam();
  // Map and stage are stored before StartRace, because consK is worked out while the race starts.
  PlayerPrefs::SetInt(PrefKeys::kCurrentMap, c.storedMap);
  PlayerPrefs::SetInt(PrefKeys::kCurrentStage, c.storedStage);
  StartRace();
  EXPECT_FLOAT_EQ(car->consK, c.consK);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapBalanceTest,
                         ::testing::Values(BalanceCase{1, 1, 0.17f}, BalanceCase{1, 2, 0.2f}, BalanceCase{1, 3, 0.34f},
                                           BalanceCase{2, 1, 0.27f}, BalanceCase{3, 3, 0.38f},
                                           BalanceCase{4, 3, 0.27f}, BalanceCase{5, 1, 0.42f},
                                           BalanceCase{5, 2, 0.38f}, BalanceCase{6, 1, 0.32f},
                                           BalanceCase{6, 3, 0.38f},
                                           // No map past the last: the stored value counts as absent, so map 1.
                                           BalanceCase{MapRoster::kMaps + 1, 1, 0.17f}),
                         [](const auto& info) { return "Map" + std::to_string(info.param.storedMap) + "Stage" + std::to_string(info.param.storedStage); });

struct CarIdCase {
  int id;
  float corSpeed;
};

class DrivePushFactorTest : public CarDriveTest, public ::testing::WithParamInterface<CarIdCase> {};

TEST_P(DrivePushFactorTest, FastCarsGetAStrongerPush) {
  StartRace();
  SnapScrolling::selectedCarID = GetParam().id;  // the rig's only car stands in for every id
  // The id changes only after the race has started with its own car, so the balance has to be
  // computed again for corSpeed to follow it.
  car->GetMapBalance();
  EXPECT_FLOAT_EQ(car->corSpeed, GetParam().corSpeed);
}

// Only ids 7 and 8 raise the factor. Their neighbours 6 and 9 pin both ends of that range.
INSTANTIATE_TEST_SUITE_P(Cars, DrivePushFactorTest,
                         ::testing::Values(CarIdCase{0, 1.0f}, CarIdCase{6, 1.0f}, CarIdCase{7, 1.25f},
                                           CarIdCase{8, 1.5f}, CarIdCase{9, 1.0f}),
                         [](const auto& info) { return "Car" + std::to_string(info.param.id); });

TEST_F(CarDriveTest, UpgradesOfTheSelectedCarApply) {
  PlayerPrefs::SetInt(PrefKeys::kCar, 0);
  // Each array is indexed by car id. The entry for car 1 differs from that of car 0 everywhere, so
  // reading the wrong index changes the results below.
  PlayerPrefs::SetString(PrefKeys::kData,
                         "{\"upSpeed\":[100,700,0,0,0,0,0,0,0,0],\"upSusp\":[1,3,0,0,0,0,0,0,0,0],"
                         "\"upTire\":[0.2,0.4,0,0,0,0,0,0,0,0],\"upBoost\":[0.05,0.3,0,0,0,0,0,0,0,0],"
                         "\"upTank\":[7,56,0,0,0,0,0,0,0,0],\"upRecovery\":[2,3,0,0,0,0,0,0,0,0],"
                         "\"upDefence\":[1,2,0,0,0,0,0,0,0,0],\"upWeapon\":[3,21,0,0,0,0,0,0,0,0]}");
  StartRace();
  EXPECT_FLOAT_EQ(car->maxSpeed, -1800.0f - 80.0f);
  EXPECT_FLOAT_EQ(CarController::startSpeed, car->maxSpeed);
  EXPECT_FLOAT_EQ(car->accel, 0.6f + 0.15f);
  EXPECT_FLOAT_EQ(car->consuption, 6.0f - 0.3f);
  EXPECT_FLOAT_EQ(car->startFuel, 47.0f);
  // The boost upgrade is a fraction of 350, here 17.5 on top of 80, whereas the tank upgrade of 7
  // is added to the fuel as it is.
  EXPECT_FLOAT_EQ(car->startBoost, 80.0f + 0.05f * 350.0f);
  EXPECT_EQ(car->boostRec, 7);
  EXPECT_EQ(race->timeStep, 6);
  EXPECT_EQ(Weapon::patronCount, 3);
  EXPECT_FLOAT_EQ(Ragdoll::colTime, 0.6f);
  const Collider* road = scene().FindWithTag("Ground")->GetComponent<Collider>();
  // The tyre upgrade acts on the road and not on the car: 0.2 is added to the base friction of 0.5
  // in the material the road's collider uses.
  EXPECT_FLOAT_EQ(road->sharedMaterial()->friction(), 0.7f);
}

// Each car model gives its own ramp; the suspension upgrade adds to that one, and a
// quicker ramp is a quicker launch.
TEST_F(CarDriveTest, TheCarsOwnRampSetsItsLaunchAndTheSuspensionUpgradeAddsToIt) {
  PlayerPrefs::SetInt(PrefKeys::kCar, 0);
  // Each call stores a new record, starts a new race and returns the forward speed after one
  // second of gas. All other upgrades are zero, so a difference between two calls comes from the
  // ramp or the suspension alone.
  const auto speedAfterASecond = [this](float accel, float suspension) {
    const std::string zeros = "[0,0,0,0,0,0,0,0,0,0]";
    PlayerPrefs::SetString(PrefKeys::kData, "{\"upSusp\":[" + std::to_string(suspension) + ",0,0,0,0,0,0,0,0,0]," +
                                                "\"upSpeed\":" + zeros + ",\"upTire\":" + zeros +
                                                ",\"upBoost\":" + zeros + ",\"upTank\":" + zeros +
                                                ",\"upRecovery\":" + zeros + ",\"upDefence\":" + zeros +
                                                ",\"upWeapon\":" + zeros + "}");
    Tuning tuning;
    tuning.accel = accel;
    StartRace(tuning);
    // For the last call this is 1.2 + 0.15 * 2 = 1.5.
    EXPECT_FLOAT_EQ(car->accel, accel + 0.15f * suspension);
    carManager->GasDown();
    RunSeconds(1.0f);
    return car->BodyVelocity().x;
  };
  const float standard = speedAfterASecond(0.6f, 0.0f);
  const float quick = speedAfterASecond(1.2f, 0.0f);
  const float quickUpgraded = speedAfterASecond(1.2f, 2.0f);
  EXPECT_GT(quick, standard + 0.5f);
  EXPECT_GT(quickUpgraded, quick + 0.2f);
}

// Some of these values are static and outlive a race. Starting without a record must set them to
// their base again, or upgrades from an earlier test would leak into this one.
TEST_F(CarDriveTest, NoUpgradeRecordLeavesTheBaseValues) {
  StartRace();
  EXPECT_FLOAT_EQ(car->maxSpeed, -1800.0f);
  EXPECT_EQ(race->timeStep, 10);
  EXPECT_EQ(Weapon::patronCount, 0);
  EXPECT_FLOAT_EQ(Ragdoll::colTime, 1.0f);
  EXPECT_FLOAT_EQ(scene().FindWithTag("Ground")->GetComponent<Collider>()->sharedMaterial()->friction(), 0.5f);
}

struct BoostCase {
  float boost;
  bool starts;
};

class BoostStartTest : public CarDriveTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(BoostStartTest, ABoostStartsOnlyAboveSixty) {
  StartRace();
  car->boost = GetParam().boost;
  carManager->GetNitro(true);
  // The press alone does not start the boost; the car takes it up when the next frame runs.
  RunFrames(1);
  EXPECT_EQ(car->boostActive, GetParam().starts);
  EXPECT_EQ(Named("Flame")->activeSelf(), GetParam().starts);
}

// The limit is exclusive: 60 itself does not start a boost, but 60.01 does.
INSTANTIATE_TEST_SUITE_P(Levels, BoostStartTest,
                         ::testing::Values(BoostCase{60.0f, false}, BoostCase{60.01f, true}, BoostCase{61.0f, true},
                                           BoostCase{30.0f, false}),
                         [](const auto& info) { return "Boost" + ParamNames::Number(info.param.boost); });

TEST_F(CarDriveTest, AStartedBoostBurnsToZeroAndNeedsSixtyAgain) {
  StartRace();
  // One unit above the limit means the boost soon falls below 60. It must then keep burning to
  // zero, because the limit applies only to starting.
  car->boost = 61.0f;
  carManager->GetNitro(true);
  ASSERT_TRUE(RunUntil(5.0f, [&] { return car->boost <= 0.0f; }));
  RunFrames(1);
  EXPECT_FALSE(car->boostActive);
  // The button is released and pressed again so that the refusal below concerns a new press and
  // not the old one still being held.
  carManager->GetNitro(false);
  RunFrames(2);
  carManager->GetNitro(true);
  RunFrames(2);
  EXPECT_FALSE(car->boostActive);
  EXPECT_GT(car->boost, 0.0f);  // regenerating, but below sixty
}

struct TrickCase {
  const char* name;
  std::vector<float> tilts;
  int tricks;
};

class TrickTest : public CarDriveTest, public ::testing::WithParamInterface<TrickCase> {};

TEST_P(TrickTest, ATrickIsOnePassUpsideDownAndBackToLevel) {
  StartRace();
  // Each tilt is held for two frames in the air, so the car sees the list as a sequence of
  // attitudes without passing through the angles between them.
  for (float tilt : GetParam().tilts) TiltInTheAir(tilt);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTrickCount), GetParam().tricks);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(11)), GetParam().tricks);
  // Each trick raises the stored count and the achievement, and also shows one notice. All three
  // must agree.
  EXPECT_EQ(static_cast<int>(EventsOf("notice").size()), GetParam().tricks);
}

// Upside down begins between 170 and 176 degrees, and level reaches about 30 degrees to either
// side: 29.6 counts and -30.2 does not. In TwoTurns the second level tilt, 5, adds nothing,
// because a new trick first needs another pass upside down.
INSTANTIATE_TEST_SUITE_P(
    Passes, TrickTest,
    ::testing::Values(TrickCase{"FullTurn", {-176.0f, 10.0f}, 1}, TrickCase{"NotFarEnough", {-170.0f, 10.0f}, 0},
                      TrickCase{"StayingUpsideDown", {-176.0f, -178.0f, 179.0f}, 0},
                      TrickCase{"TwoTurns", {-176.0f, 0.0f, 5.0f, -177.0f, -20.0f}, 2},
                      TrickCase{"NotBackToLevel", {-176.0f, 45.0f}, 0},
                      TrickCase{"EdgeOfLevel", {-176.0f, 29.6f}, 1},
                      TrickCase{"JustOutsideLevel", {-176.0f, -30.2f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarDriveTest, StoppingShowsTooSlowAndEndsTheRunSevenSecondsLater) {
  GameObject* label = StopAfterDrivingOff();
  ASSERT_TRUE(label->activeSelf());
  EXPECT_EQ(label->GetComponent<Animation>()->lastPlayed(), "TooSlow");
  // Seven seconds of standing plus about one second before the title appears make eight, so
  // nothing may show at 7.9 and the title must be there at 8.1.
  RunSeconds(7.9f);
  EXPECT_TRUE(ResultTitles().empty());
  RunSeconds(0.2f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Too slow!"});
  EXPECT_FALSE(label->activeSelf());
  EXPECT_FALSE(race->isRace);
}

TEST_F(CarDriveTest, MovingAgainCancelsTheTooSlowEnd) {
  GameObject* label = StopAfterDrivingOff();
  ASSERT_TRUE(label->activeSelf());
  // Three seconds is well inside the seven, so the end is still pending when the gas is pressed.
  RunSeconds(3.0f);
  carManager->GasDown();
  RunSeconds(2.0f);
  EXPECT_FALSE(label->activeSelf());
  // By now 13 seconds have passed since the label appeared. An end that was merely hidden and not
  // cancelled would have shown its title.
  RunSeconds(8.0f);
  EXPECT_TRUE(ResultTitles().empty());
}

TEST_F(CarDriveTest, OutOfFuelWaitsForTheCarToStopRolling) {
  Tuning tuning;
  // One unit lasts about a second at 6 * 0.17 = 1.02 units per second, so the tank runs dry while
  // the car is moving fast.
  tuning.fuel = 1.0f;
  StartRace(tuning);
  StepProbe& probe = Probe();
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(30.0f, [&] { return car->noFuel; }));
  EXPECT_TRUE(Named("FuelEnd")->activeSelf());
  EXPECT_FALSE(car->isGasPush);
  const float rollingSpeed = car->BodyVelocity().x;
  // The car must still be rolling here, or the wait for it to stop would prove nothing.
  EXPECT_GT(rollingSpeed, 1.0f);
  ASSERT_TRUE(RunUntil(30.0f, [&] { return car->isShowResult; }));
  RunSeconds(1.1f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Out of fuel"});
  // The step that started the result saw the car no faster than 0.1.
  for (std::size_t i = 0; i < probe.samples.size(); ++i) {
    if (probe.samples[i].showResult) {
      EXPECT_LE(probe.samples[i].vx, 0.1f);
      // Only the first step with the flag set is checked, as the flag stays on while the car may
      // move again.
      break;
    }
  }
  // The gas now only shows the fuel-end label.
  carManager->GasDown();
  EXPECT_FALSE(car->isGasPush);
}

TEST_F(CarDriveTest, FlippedCarWithLivesWaitsForARescue) {
  StartRace();
  car->transform().SetPosition({0.0f, 1.0f});
  car->transform().SetRotation(180.0f);
  RunSeconds(3.0f);
  EXPECT_TRUE(car->isRec);
  EXPECT_TRUE(ResultTitles().empty());
  // While a life is left, lying on the roof offers a rescue and gives no result.
  EXPECT_TRUE(Named("Rescue")->activeSelf());
}

TEST_F(CarDriveTest, ARescueFromTheRoofIsNoTrick) {
  StartRace();
  car->transform().SetPosition({0.0f, 1.0f});
  car->transform().SetRotation(180.0f);
  RunSeconds(3.0f);
  ASSERT_TRUE(car->isRec);
  // The rescue turns the car from 180 to 0 degrees, the same pattern TrickTest counts as a trick,
  // so it has to be excluded explicitly.
  carManager->RescueCar();
  RunSeconds(1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTrickCount), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(11)), 0);
  EXPECT_TRUE(EventsOf("notice").empty());
}

TEST_F(CarDriveTest, FlippedCarWithoutLivesBreaksDownOnce) {
  StartRace();
  // The lives are removed before the car is flipped, so that no rescue is offered. Six seconds
  // leave time for a repeated breakdown to show up as a second title.
  race->countLife = 0;
  car->transform().SetPosition({0.0f, 1.0f});
  car->transform().SetRotation(180.0f);
  RunSeconds(6.0f);
  EXPECT_FALSE(car->isRec);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Car broke down"});
}

TEST_F(CarDriveTest, RescueLiftsTheCarUprightForALife) {
  StartRace();
  car->transform().SetPosition({0.0f, 1.0f});
  car->transform().SetRotation(180.0f);
  RunSeconds(3.0f);
  ASSERT_TRUE(car->isRec);
  // The height is read just before the rescue and compared without running a frame, since gravity
  // would otherwise change it.
  const float y = car->transform().position().y;
  carManager->RescueCar();
  EXPECT_FLOAT_EQ(car->transform().position().y, y + 1.0f);
  EXPECT_FLOAT_EQ(car->transform().rotation(), 0.0f);
  EXPECT_EQ(race->countLife, 2);
  EXPECT_FLOAT_EQ(race->remainingTime, 51.0f);
  EXPECT_FALSE(Named("Rescue")->activeSelf());
  RunSeconds(3.0f);
  EXPECT_FALSE(car->isRec);
  EXPECT_TRUE(ResultTitles().empty());
}

TEST_F(CarDriveTest, FinishBrakesAndGivesExactlyOneResultWithItsFeats) {
  StartRace();
  carManager->GasDown();
  RunSeconds(2.0f);
  // The flag is set directly, which tests the braking and the result without needing a finish
  // trigger in the scene.
  car->isFinish = true;
  RunSeconds(1.5f);
  EXPECT_TRUE(car->endRace);
  EXPECT_TRUE(car->isShowResult);
  // The extra seconds give the finished car, which is braking to a stand, time to cause a second
  // result such as the too-slow one.
  RunSeconds(5.0f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Stage completed!"});
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(18)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(10)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(12)), 0);
  EXPECT_LT(car->BodyVelocity().x, 0.5f);
}

TEST_F(CarDriveTest, TwoCausesInTheSameSecondGiveOneResult) {
  StartRace();
  car->ShowResult("first");
  // Half a second falls between the first cause and its title, so the two later causes arrive
  // while that result is pending. The first one wins and the others are dropped.
  RunSeconds(0.5f);
  car->TooSlowResult();
  car->GetFinishResult();
  RunSeconds(3.0f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"first"});
}

TEST_F(CarDriveTest, ResultTitleFollowsTheLanguage) {
  Localization::currentLanguage = 7;
  StartRace();
  car->TooSlowResult();
  RunSeconds(1.1f);
  EXPECT_EQ(ResultTitles(), std::vector<std::string>{"Слишком медленно!"});
}

}  // namespace
