/*
 * These tests press the car's controls and set its gauge values, then read back the flags and
 * needle rotations that result. StartRace comes first in each of them, because car, carManager and
 * race are used right after it. Control tests go through carManager, as a player's press would,
 * while gauge tests write the car's fields and call its Show methods directly. The top-speed tests
 * follow one achievement from the timer to the stored level and the reported event.
 */
#include <gtest/gtest.h>

#include "persistence/PrefKeys.h"
#include "race/RaceRig.h"
#include "support/ParamNames.h"

namespace {

class CarControlsTest : public RaceRig {};

TEST_F(CarControlsTest, TiltButtonsSwitchAndReleaseOnlyTheirOwnSide) {
  StartRace();
  carManager->TurnLeftDown();
  EXPECT_TRUE(car->isTurnLeft);
  carManager->TurnRightDown();
  EXPECT_FALSE(car->isTurnLeft);
  EXPECT_TRUE(car->isTurnRight);
  // The left release arrives while right is held. It must leave the right flag alone, or sliding
  // from one button to the other would stop the turn.
  carManager->TurnLeftUp();
  EXPECT_TRUE(car->isTurnRight);
  carManager->TurnRightUp();
  EXPECT_FALSE(car->isTurnRight);
}

TEST_F(CarControlsTest, FirstPressOfAnyControlStartsTheRace) {
  for (const char* control : {"gas", "tilt", "boost"}) {
    // The race is started anew for each control, so isRace is false again and the previous
    // control's press cannot satisfy the check.
    StartRace();
    EXPECT_FALSE(race->isRace);
    if (std::string(control) == "gas") carManager->GasDown();
    if (std::string(control) == "tilt") carManager->TurnRightDown();
    if (std::string(control) == "boost") carManager->GetNitro(true);
    EXPECT_TRUE(race->isRace) << control;
  }
}

TEST_F(CarControlsTest, TiltTurnsTheCarInTheAir) {
  StartRace();
  // The height keeps the wheels off the road for the whole half second, so the rotation comes from
  // the tilt control and not from a contact.
  car->transform().SetPosition({0.0f, 30.0f});
  carManager->TurnLeftDown();
  RunSeconds(0.5f);
  EXPECT_GT(car->transform().rotation(), 5.0f);  // counter-clockwise: nose up
}

TEST_F(CarControlsTest, EmptyTankGasShowsTheFuelEndLabelOnly) {
  StartRace();
  car->noFuel = true;
  carManager->GasDown();
  EXPECT_FALSE(car->isGasPush);
  EXPECT_TRUE(Named("FuelEnd")->activeSelf());
}

TEST_F(CarControlsTest, SpeedNeedleRestsAt130AndReadsTiltedCarsFaster) {
  StartRace();
  RunFrames(2);
  EXPECT_FLOAT_EQ(car->angleSpeed, 130.0f);
  EXPECT_FLOAT_EQ(Named("SpeedArrow")->transform().localRotation, 130.0f);

  car->speedCor = 0.0f;
  // Without a floor at zero, -8 at ten degrees per unit would put the needle at 210.
  car->ShowSpeed(-8.0f);  // rolling backwards reads 0
  EXPECT_FLOAT_EQ(car->angleSpeed, 130.0f);

  car->angleCar = 0.0f;
  // At level the needle turns ten degrees per unit of speed: 130 - 20 * 10 = -70.
  car->speedCor = 20.0f;
  car->ShowSpeed(20.0f);
  EXPECT_FLOAT_EQ(car->angleSpeed, -70.0f);

  car->angleCar = 60.0f;  // cosine below 0.7: the factor stops at 1/0.7
  car->speedCor = 10.0f;
  car->ShowSpeed(10.0f);
  // The cosine of 60 degrees is 0.5, which unlimited would double the reading and give -70. With
  // the factor held at 1/0.7 the needle stands near -12.86.
  EXPECT_NEAR(car->angleSpeed, 130.0f - 10.0f * 10.0f * 1.4285715f, 1e-3f);
}

struct WarningCase {
  float fuel;
  float boost;
  bool endFuelBefore;
  bool endFuelAfter;
  bool endBoost;
  bool fuelAnimation;
};

class WarningTest : public RaceRig, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, GaugesShowTheirWarnings) {
  const WarningCase c = GetParam();
  StartRace();
  GameObject* endFuel = Named("EndFuel");
  // The label is put in a known state first, because at zero fuel or below ShowFuel leaves it as
  // it was.
  endFuel->SetActive(c.endFuelBefore);
  car->fuel = c.fuel;
  car->boost = c.boost;
  car->ShowFuel();
  car->ShowBoost();
  EXPECT_EQ(endFuel->activeSelf(), c.endFuelAfter);
  EXPECT_EQ(Named("EndBoost")->activeSelf(), c.endBoost);
  EXPECT_EQ(endFuel->GetComponent<Animation>()->playCount("EndFuel2") > 0, c.fuelAnimation);
  // Both needles stop at the ends of their scales: fuel 120 reads as 100 and boost 250 as 190,
  // each giving -70.
  EXPECT_FLOAT_EQ(Named("FuelArrow")->transform().localRotation, 30.0f - std::clamp(c.fuel, 0.0f, 100.0f));
  EXPECT_FLOAT_EQ(Named("BoostArrow")->transform().localRotation, 120.0f - std::clamp(c.boost, 0.0f, 190.0f));
}

// Fuel at 0 or -5 plays EndFuel2 and keeps the label's state, 0.01 switches the label on and 15
// switches it off. The boost label shows at 59.9 but not at 60. The WarnedBefore suffix separates
// the two cases with equal fuel and boost, since test names must be unique.
INSTANTIATE_TEST_SUITE_P(Levels, WarningTest,
                         ::testing::Values(WarningCase{0.0f, 80.0f, false, false, false, true},
                                           WarningCase{0.0f, 80.0f, true, true, false, true},
                                           WarningCase{0.01f, 80.0f, false, true, false, false},
                                           WarningCase{15.0f, 59.9f, true, false, true, false},
                                           WarningCase{120.0f, 60.0f, false, false, false, false},
                                           WarningCase{-5.0f, 250.0f, false, false, false, true}),
                         [](const auto& info) { return "Fuel" + ParamNames::Number(info.param.fuel) + "Boost" + ParamNames::Number(info.param.boost) + (info.param.endFuelBefore ? "WarnedBefore" : ""); });

TEST_F(CarControlsTest, TopSpeedTimerReportsEachLevelOnceAndResetsWhenSlower) {
  StartRace();
  RunFrames(1);
  auto reports = [this] {
    int count = 0;
    for (const auto& event : EventsOf("achievementReport")) {
      // The first field has to hold an int, as std::get throws for another alternative.
      if (std::get<int>(event.fields[0].second) == 2) ++count;
    }
    return count;
  };
  auto fastFrames = [this](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      // The angle is written before each call so that every counted frame is a fast one: -120
      // keeps the streak going, while -100 below ends it.
      car->angleSpeed = -120.0f;
      car->UpdateTopSpeedTimer();
    }
  };
  fastFrames(58);  // just under a second of frames
  EXPECT_EQ(reports(), 0);
  fastFrames(3);
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(2)), 1);
  EXPECT_FLOAT_EQ(car->maxSpeedAchiev, 1.0f);

  car->angleSpeed = -100.0f;
  car->UpdateTopSpeedTimer();
  EXPECT_FLOAT_EQ(car->speedTimer, 0.0f);
  fastFrames(61);
  EXPECT_EQ(reports(), 1);  // level 1 is not reported again
  // With the 61 frames before, the streak is 181 frames, just over three seconds. It passes two
  // seconds on the way without a report of its own.
  fastFrames(120);
  EXPECT_EQ(reports(), 2);  // level 3 at three seconds of the streak
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(2)), 3);
}

TEST_F(CarControlsTest, TopSpeedLevelReachedInAnEarlierRunIsNotReportedAgain) {
  PlayerPrefs::SetInt(PrefKeys::Achiev(2), 1);
  StartRace();
  // The stored level is loaded at the start, which is what keeps a level from an earlier run from
  // counting as new.
  EXPECT_FLOAT_EQ(car->maxSpeedAchiev, 1.0f);
}

}  // namespace
