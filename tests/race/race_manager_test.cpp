/*
 * Checks the race manager's bookkeeping during a run: stage selection, the racing and daylight
 * clocks, lives, pause, the progress bar and the distance achievement. The usual path is to fill
 * PlayerPrefs or the statics first, call StartRace, which reads or resets them, then press
 * controls or set the manager's fields and let frames pass. Anything stored after StartRace would
 * come too late for the values it reads at the start. Clock tests write the public fields directly
 * and run one frame, so a threshold is reached without playing up to it.
 */
#include <gtest/gtest.h>

#include "persistence/PrefKeys.h"
#include "race/RaceRig.h"
#include "support/ParamNames.h"

namespace {

class RaceManagerTest : public RaceRig {};

// Stored map and stage count from one, the race's own indices from zero, and the slot from one
// again: stored 2 and 3 become indices 1 and 2 and slot 6.
struct StageCase {
  int storedMap;    // 0: absent
  int storedStage;  // 0: absent
  int curMap;
  int curStage;
  int slot;
};

class StageSlotTest : public RaceRig, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageSlotTest, ReadsMapAndStageAndFindsTheirSlot) {
  const StageCase c = GetParam();
  // A zero leaves the key out of the store, so that case checks the fallback to map 0, stage 0 and
  // slot 1.
  if (c.storedMap) PlayerPrefs::SetInt(PrefKeys::kCurrentMap, c.storedMap);
  if (c.storedStage) PlayerPrefs::SetInt(PrefKeys::kCurrentStage, c.storedStage);
  StartRace();
  EXPECT_EQ(race->curMap, c.curMap);
  EXPECT_EQ(race->curStage, c.curStage);
  EXPECT_EQ(race->StageSlot(), c.slot);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSlotTest,
                         ::testing::Values(StageCase{0, 0, 0, 0, 1}, StageCase{6, 2, 5, 1, 15},
                                           StageCase{5, 1, 4, 0, 13}, StageCase{2, 3, 1, 2, 6},
                                           StageCase{6, 3, 5, 2, 16}),
                         [](const auto& info) { return "StoredMap" + std::to_string(info.param.storedMap) + "Stage" + std::to_string(info.param.storedStage); });

TEST_F(RaceManagerTest, ClocksStandStillUntilTheFirstPressThenRun) {
  StartRace();
  RunSeconds(2.0f);
  EXPECT_FLOAT_EQ(race->remainingTime, 61.0f);
  EXPECT_FLOAT_EQ(race->racingTime, 0.0f);
  // A press that is released at once is enough: the clocks go on running with nothing held down.
  carManager->TurnLeftDown();
  carManager->TurnLeftUp();
  EXPECT_TRUE(race->isRace);
  RunSeconds(12.5f);
  // Daylight runs slower than the stopwatch: it loses 1 while 12.5 seconds are raced, about 0.08 a
  // second.
  EXPECT_NEAR(race->remainingTime, 60.0f, 0.01f);
  EXPECT_NEAR(race->racingTime, 12.5f, 0.02f);
  EXPECT_EQ(race->remTimeText->text, "59");
}

TEST_F(RaceManagerTest, PauseFreezesClocksAndShowsTheWindow) {
  StartRace();
  carManager->GasDown();
  RunSeconds(1.0f);
  race->OpenMenu(true);
  RunFrames(1);  // the race manager stops the clock in its next frame
  // Read after that extra frame, so that the values compared are those of a clock already stopped.
  const float watch = race->racingTime;
  const float daylight = race->remainingTime;
  const Vec2 position = car->transform().position();
  RunSeconds(3.0f);
  EXPECT_FLOAT_EQ(race->racingTime, watch);
  EXPECT_FLOAT_EQ(race->remainingTime, daylight);
  EXPECT_EQ(car->transform().position(), position);
  EXPECT_TRUE(Named("PauseWin")->activeSelf());
  EXPECT_TRUE(Named("LockWin")->activeSelf());
  race->OpenMenu(false);
  RunSeconds(0.5f);
  EXPECT_GT(race->racingTime, watch);
  EXPECT_FALSE(Named("PauseWin")->activeSelf());
}

TEST_F(RaceManagerTest, OnceTheCarReachedItsEndNoControlStartsTheRunAgain) {
  StartRace();
  EXPECT_FALSE(race->isRace);
  carManager->GasDown();
  EXPECT_TRUE(race->isRace);
  carManager->GasUp();
  car->GetFinishResult();
  EXPECT_FALSE(race->isRace);
  // Gas between the finish and its result window: the racing time must stand still.
  carManager->GasDown();
  EXPECT_FALSE(race->isRace);
  const float watch = race->racingTime;
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(race->racingTime, watch);
}

TEST_F(RaceManagerTest, DaylightTurnsRedBetweenNineAndElevenOnly) {
  StartRace();
  race->isRace = true;
  race->remainingTime = 12.0f;
  RunFrames(1);
  EXPECT_EQ(race->remTimeText->color, (Color{1, 1, 1, 1}));
  // A life used jumps the daylight from above 11 to below 9 in one step.
  race->remainingTime = 8.5f;
  RunFrames(1);
  EXPECT_EQ(race->remTimeText->color, (Color{1, 1, 1, 1}));
  race->remainingTime = 10.5f;
  RunFrames(1);
  EXPECT_EQ(race->remTimeText->color, (Color{1.0f, 0.2f, 0.2f, 1.0f}));
  // The red set at 10.5 is still there at 30: leaving the band upwards does not turn the text
  // white again.
  race->remainingTime = 30.0f;
  RunFrames(1);
  EXPECT_EQ(race->remTimeText->color, (Color{1.0f, 0.2f, 0.2f, 1.0f}));
}

TEST_F(RaceManagerTest, SunSetsAtOneAndDaylightNeverGoesNegative) {
  StartRace();
  race->remainingTime = 1.0f;
  RunFrames(1);
  EXPECT_TRUE(race->isSunHasSet);  // even before racing

  // The flag is cleared so that the second half has to set it by itself. The daylight left is less
  // than a frame takes away, so the result must stop at 0.
  race->isSunHasSet = false;
  race->isRace = true;
  race->remainingTime = 0.0005f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(race->remainingTime, 0.0f);
  EXPECT_TRUE(race->isSunHasSet);
}

struct LifeCase {
  int recovery;
  float daylightLost;
};

class LifeCostTest : public RaceRig, public ::testing::WithParamInterface<LifeCase> {};

// The level is the first entry of the stored upRecovery list, and each level saves 2 of the 10
// that a life costs: level 2 loses 6 and leaves 61 - 6 = 55. The string must be stored before
// StartRace.
TEST_P(LifeCostTest, ALifeCostsDaylightByTheRecoveryUpgrade) {
  const LifeCase c = GetParam();
  PlayerPrefs::SetString(PrefKeys::kData, "{\"upRecovery\":[" + std::to_string(c.recovery) + ",0,0,0,0,0,0,0,0,0]}");
  StartRace();
  race->UseLife();
  EXPECT_EQ(race->countLife, 2);
  EXPECT_FLOAT_EQ(race->remainingTime, 61.0f - c.daylightLost);
  // The life icons are numbered from zero, so going from three lives to two hides Life2 and leaves
  // Life1.
  EXPECT_FALSE(Named("Life2")->activeSelf());
  EXPECT_TRUE(Named("Life1")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Recovery, LifeCostTest,
                         ::testing::Values(LifeCase{0, 10}, LifeCase{1, 8}, LifeCase{2, 6}, LifeCase{3, 4}),
                         [](const auto& info) { return "Recovery" + std::to_string(info.param.recovery); });

TEST_F(RaceManagerTest, LifeWithTimeStepZeroCostsTenAndNoneLeftCostsNothing) {
  StartRace();
  // UseLife replaces a step of 0 with 10 and keeps it in the field, so three lives take the
  // daylight from 61 to 51, 41 and 31.
  race->timeStep = 0;
  race->UseLife();
  EXPECT_EQ(race->timeStep, 10);
  EXPECT_FLOAT_EQ(race->remainingTime, 51.0f);
  race->UseLife();
  race->UseLife();
  EXPECT_EQ(race->countLife, 0);
  race->UseLife();  // none left: nothing happens, nothing breaks
  EXPECT_EQ(race->countLife, 0);
  EXPECT_FLOAT_EQ(race->remainingTime, 31.0f);
}

TEST_F(RaceManagerTest, StageEndFinishesTheCarAndTheBarFollowsIt) {
  Tuning tuning;
  // Brings the stage end close enough to be reached within the 16 seconds driven below.
  tuning.endX = 30.0f;
  StartRace(tuning);
  carManager->GasDown();
  RunSeconds(1.0f);
  EXPECT_GT(race->sliderDistance->value(), 0.0f);
  RunSeconds(15.0f);
  EXPECT_TRUE(car->isFinish);
  EXPECT_FLOAT_EQ(race->sliderDistance->value(), 1.0f);
}

TEST_F(RaceManagerTest, StartResetsTheRunCountersAndReadsTheMoney) {
  PlayerPrefs::SetInt(PrefKeys::kMoney, 1234);
  // These statics outlive a race, so they are made dirty here to show that the start itself clears
  // them.
  Ragdoll::raceKillCount = 9;
  GameManager::isNegative = true;
  StartRace();
  EXPECT_EQ(race->startMoney, 1234);
  EXPECT_EQ(Ragdoll::raceKillCount, 0);
  EXPECT_FALSE(GameManager::isNegative);
  EXPECT_EQ(race->countLife, 3);
}

TEST_F(RaceManagerTest, DistanceAchievementTicksEveryThreeSeconds) {
  PlayerPrefs::SetInt(PrefKeys::kTotalDistance, 700);
  StartRace();
  carManager->GasDown();
  RunSeconds(6.1f);
  const auto reports = EventsOf("achievementReport");
  int distanceReports = 0;
  for (const auto& report : reports) {
    // The first field holds the achievement's number; reports for other achievements are passed
    // over.
    if (std::get<int>(report.fields[0].second) == 9) ++distanceReports;
  }
  EXPECT_EQ(distanceReports, 3);  // at the start, after 3 s and after 6 s
  // The stored total plus the run so far, in feet.
  EXPECT_GT(PlayerPrefs::GetInt(PrefKeys::Achiev(9)), 700);
  // One unit of road is 7 feet, so a car at x = 10 could have stored at most 770. This is an upper
  // bound because the car drives on after the last report.
  EXPECT_LE(PlayerPrefs::GetInt(PrefKeys::Achiev(9)), 700 + static_cast<int>(car->transform().position().x * 7.0f));
}

}  // namespace
