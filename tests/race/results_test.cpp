/*
 * Covers what happens when a run ends: the sums of ComputeRunResult on plain facts, then the
 * records, money, unlocks and windows that ShowResult produces in a scene. Most scene tests fill
 * the store, start a race and call Finish, which sets the racing time and hands over a distance
 * without driving; others drive into a trigger or call the manager directly. PlayerPrefs and
 * several statics carry state from one race to the next, so the order of storing, starting and
 * finishing is part of each test. Smaller tests at the end cover the colliders switched by
 * distance and the money label.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "garage/Resources.h"
#include "persistence/MapRoster.h"
#include "persistence/PrefKeys.h"
#include "persistence/RecordSizes.h"
#include "platform/system/Analytics.h"
#include "race/CheckPoint.h"
#include "race/CollisionDistance.h"
#include "race/RaceRig.h"
#include "race/RunResult.h"
#include "world/DestroyObj.h"
#include "support/TempDir.h"
#include "support/ParamNames.h"

namespace {

TEST(RunResultTest, TheWorkedExamplePaysThirtyAndOffersSeventyFive) {
  RunFacts facts;
  facts.distance = 100.9f;
  facts.map = 0;
  facts.kills = 3;
  facts.objects = 5;
  facts.racingTime = 50.0f;
  facts.moneyFactor = 1;
  const RunResult result = ComputeRunResult(facts);
  // Whole units are taken before the conversion: 7 x trunc(100.9) = 700, not trunc(706.3) = 706.
  EXPECT_EQ(result.distanceFeet, 700);
  EXPECT_EQ(result.zombieMoney, 7);
  EXPECT_EQ(result.objectsMoney, 3);
  EXPECT_EQ(result.distanceMoney, 3);
  // The speed uses the untruncated distance: 7 x 100.9 = 706.3 feet in 50 seconds is 14.126 feet a
  // second, and times 0.6818 that is about 9.63.
  EXPECT_NEAR(result.averageSpeed, 9.6313f, 1e-3f);
  EXPECT_EQ(result.speedText, "9.63");
  EXPECT_EQ(result.speedMoney, 2);
  // The four lines add up to 7 + 3 + 3 + 2 = 15 and are paid twice over, 30; the bonus is 2.5
  // times that, 75.
  EXPECT_EQ(result.totalMon, 30);
  EXPECT_EQ(result.bonusMon, 75);
}

TEST(RunResultTest, OnMapThreeTheZombieLineAndTheTotalRoundApart) {
  RunFacts facts;
  facts.map = 2;
  facts.kills = 1;
  facts.racingTime = 10.0f;
  const RunResult result = ComputeRunResult(facts);
  // The line truncates first and multiplies by the map's 3 afterwards, while the total multiplies
  // first and gets trunc(7.2) = 7. Doubling the shown line would give 12, not 14, so the total
  // cannot be worked out from the line.
  EXPECT_EQ(result.zombieMoney, 6);  // 3 x trunc(2.4)
  EXPECT_EQ(result.totalMon, 14);    // 2 x trunc(2.4 x 3) in single precision
}

struct SpeedCase {
  float distance;
  float seconds;
  const char* text;
};

class SpeedTextTest : public ::testing::TestWithParam<SpeedCase> {};

// A racing time of zero must give a speed of 0 instead of a division by zero, even with 500 units
// covered.
TEST_P(SpeedTextTest, ShowsAtMostFourCharactersAndNeverInfinity) {
  RunFacts facts;
  facts.distance = GetParam().distance;
  facts.racingTime = GetParam().seconds;
  const RunResult result = ComputeRunResult(facts);
  EXPECT_EQ(result.speedText, GetParam().text);
  EXPECT_TRUE(std::isfinite(result.averageSpeed));
}

// The text is cut, not rounded: 559.5 units in 29 seconds is about 92.08 and shows as 92.0. With
// 5000 units in 20 seconds the four characters are used up before the decimal point, so 1193 has
// no separator.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTextTest,
                         ::testing::Values(SpeedCase{0.0f, 10.0f, "0"}, SpeedCase{500.0f, 0.0f, "0"},
                                           SpeedCase{559.5f, 29.0f, "92.0"}, SpeedCase{5000.0f, 20.0f, "1193"},
                                           SpeedCase{3.0f, 100.0f, "0.14"}),
                         [](const auto& info) { return "Distance" + ParamNames::Number(info.param.distance) + "In" + ParamNames::Number(info.param.seconds) + "s"; });

TEST(RunResultTest, ARunEndingBehindItsStartIsWorthNothing) {
  RunFacts facts;
  facts.distance = -38.0f;  // rolled back down behind the start line
  facts.racingTime = 12.0f;
  const RunResult result = ComputeRunResult(facts);
  // Without the floor at zero, -38 units would become -266 feet and pull the money below zero.
  EXPECT_EQ(result.distanceFeet, 0);
  EXPECT_EQ(result.speedText, "0");
  EXPECT_EQ(result.totalMon, 0);
  EXPECT_EQ(result.bonusMon, 0);
}

TEST(RunResultTest, TheSpeedTextUsesThePlayersDecimalSeparator) {
  RunFacts facts;
  facts.distance = 100.9f;
  facts.racingTime = 50.0f;
  facts.decimalSeparator = ',';
  EXPECT_EQ(ComputeRunResult(facts).speedText, "9,63");
}

// Stores a money factor of 1 before each test, so payouts are single unless a test changes the
// key. Stages end at 1500 units here, which is why a Finish at 1500 means a completed stage.
class ResultsTest : public RaceRig {
 protected:
  void SetUp() override {
    RaceRig::SetUp();
    PlayerPrefs::SetInt(PrefKeys::kX2Money, 1);
  }
  // Ends a run without driving it. The car stays where it stands, so anything worked out from its
  // position, such as the total distance, does not see the distance passed here.
  void Finish(float distance, float seconds) {
    race->racingTime = seconds;
    race->ShowResult(0.0f, distance, "title");
  }
  std::string StoredRoad() const { return PlayerPrefs::GetString(PrefKeys::kDataStage); }
  // A road record as the game writes it: entries 0..playableUpTo true, the rest false.
  static std::string Road(int playableUpTo) {
    std::vector<bool> road(RecordSizes::kRoad, false);
    // The index must stay below RecordSizes::kRoad, as the vector does not check it.
    for (int k = 0; k <= playableUpTo; ++k) road[static_cast<std::size_t>(k)] = true;
    return nlohmann::json({{"road", road}}).dump();
  }
};

// With no kDistance in the store the stage counts as new, so the old 5000 is replaced although it
// is higher.
TEST_F(ResultsTest, FirstRunOnANewStageTakesItsDistanceAsTheRecord) {
  PlayerPrefs::SetInt(PrefKeys::kRecordDistance, 5000);  // an old stage's record
  StartRace();
  Finish(100.9f, 50.0f);
  // The record truncates after converting, trunc(7 x 100.9) = 706, while the last distance
  // converts whole units and gives 700.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kRecordDistance), 706);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kDistance), 700);
  EXPECT_EQ(race->distanceText ? race->distanceText->text : "", "");
}

TEST_F(ResultsTest, LaterRunsRaiseTheRecordOnlyWhenBeaten) {
  PlayerPrefs::SetInt(PrefKeys::kRecordDistance, 706);
  PlayerPrefs::SetInt(PrefKeys::kDistance, 700);
  StartRace();
  // 50 units are 350 feet, below the record of 706; the 200 units of the next run are 1400 feet
  // and replace it.
  Finish(50.0f, 20.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kRecordDistance), 706);
  StartRace();
  Finish(200.0f, 40.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kRecordDistance), 1400);
}

TEST_F(ResultsTest, MoneyAndTotalsAreStoredAndPaid) {
  PlayerPrefs::SetInt(PrefKeys::kMoney, 100);
  PlayerPrefs::SetInt(PrefKeys::kTotalDistance, 1000);
  Ragdoll::raceKillCount = 3;
  DestroyObj::countBox = 5;
  StartRace();
  Ragdoll::raceKillCount = 3;  // the race start cleared them; the run "killed" these
  DestroyObj::countBox = 5;
  Resources::money = 100;
  Finish(100.9f, 50.0f);
  EXPECT_EQ(race->totalMon, 30);
  EXPECT_EQ(race->bonusMon, 75);
  // The run's 30 is paid by the finish itself, 100 + 30; the bonus of 75 waits for GetBonus, which
  // brings it to 205.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 130);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kZombieRaceKill), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kDestroies), 5);
  // The total adds the car's x as it stands (the rig's car has not moved).
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTotalDistance), 1000);
  EXPECT_FALSE(race->isRace);
  EXPECT_TRUE(race->isEndRace);
  race->GetBonus();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 205);
}

TEST_F(ResultsTest, WithoutTheDoublingKeyARunPaysSingle) {
  PlayerPrefs::DeleteKey(PrefKeys::kX2Money);  // a race not started from the menu
  StartRace();
  Finish(100.9f, 50.0f);
  EXPECT_EQ(race->totalMon, 10);  // 2 x 1 x (3 for the distance + 2 for the speed)
}

TEST_F(ResultsTest, TheBonusPaysOncePerRun) {
  PlayerPrefs::SetInt(PrefKeys::kMoney, 100);
  StartRace();
  Finish(100.9f, 50.0f);
  race->GetBonus();
  race->GetBonus();
  // The second GetBonus adds nothing: 10 for the run and 2.5 x 10 = 25 for the bonus, once.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 100 + 10 + 25);
}

TEST_F(ResultsTest, ARunEndingBehindItsStartLowersNoRecordAndNoTotal) {
  PlayerPrefs::SetInt(PrefKeys::kTotalDistance, 1000);
  PlayerPrefs::SetInt(PrefKeys::kRecordDistance, 706);
  PlayerPrefs::SetInt(PrefKeys::kDistance, 700);
  StartRace();
  // The total distance is taken from the car's own x and not from the distance passed to
  // ShowResult, so both have to be negative here.
  car->transform().SetPosition({-38.0f, car->transform().position().y});
  race->racingTime = 12.0f;
  race->ShowResult(0.0f, -38.0f, "title");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTotalDistance), 1000);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kRecordDistance), 706);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kDistance), 0);
  EXPECT_EQ(race->totalMon, 0);
  race->SaveDistance();
  // A negative run must not lower the achievement either: 1000 - 266 would have given 734.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(9)), 1000);
}

struct BestTimeCase {
  float seconds;
  int points;
};

class BestTimeTest : public ResultsTest, public ::testing::WithParamInterface<BestTimeCase> {};

TEST_P(BestTimeTest, ACompletedStageStoresItsTimeAndPoints) {
  StartRace();
  // Set by hand because no frames are run to build the text; the finish stores it as it stands,
  // next to the time in seconds.
  race->timeRacingText = "00:57.50";
  Finish(1500.0f, GetParam().seconds);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::TimeRec(0)), GetParam().seconds);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::AchTime(0)), GetParam().points);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::TimeRecord(0)), "00:57.50");
  // The stage is unlocked and its distance records are gone.
  EXPECT_EQ(StoredRoad(), Road(1));
  // With the distance keys gone, the next stage's first run is treated as new and sets its own
  // record.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kRecordDistance));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kDistance));
  EXPECT_TRUE(SaveLoadManager::nextStage);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(4)), 1);
}

INSTANTIATE_TEST_SUITE_P(Times, BestTimeTest,
                         ::testing::Values(BestTimeCase{57.5f, 625}, BestTimeCase{120.0f, 0}, BestTimeCase{125.0f, 0},
                                           BestTimeCase{12.34f, 1077}),
                         [](const auto& info) { return ParamNames::Number(info.param.seconds) + "s"; });

TEST_F(ResultsTest, AReplayedCompletedStageKeepsItsRecordsAndMayImproveTheTime) {
  // With entry 1 already true, the first stage counts as completed, so this finish may better the
  // time but must neither clear the records nor announce a next stage.
  PlayerPrefs::SetString(PrefKeys::kDataStage, Road(1));
  PlayerPrefs::SetFloat(PrefKeys::TimeRec(0), 80.0f);
  PlayerPrefs::SetInt(PrefKeys::kRecordDistance, 777);
  StartRace();
  // Cleared so that a true value below could only come from this finish.
  SaveLoadManager::nextStage = false;
  Finish(1500.0f, 70.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::TimeRec(0)), 70.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kRecordDistance), 777);
  EXPECT_FALSE(SaveLoadManager::nextStage);
  StartRace();
  Finish(1500.0f, 75.0f);  // slower: the best time stays
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::TimeRec(0)), 70.0f);
}

TEST_F(ResultsTest, UnlockingWritesEveryEarlierStageBeforeItsFirstSave) {
  StartRace();
  auto& manager = *race->saveLoadManager;
  // The earlier entries are put in memory only, while the store has not seen them. The save
  // therefore has to write the whole list and add entry 5, the one after the last that is true.
  manager.stageLoad.road = nlohmann::json::parse(Road(4))["road"].get<std::vector<bool>>();
  race->UnLockStage();
  EXPECT_EQ(StoredRoad(), Road(5));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(5)), 1);
}

TEST_F(ResultsTest, CompletingTheLastStageRunsTheClosingSequenceAndTheCredits) {
  // Every stage but the last one of the last map finished.
  PlayerPrefs::SetString(PrefKeys::kDataStage, Road(RecordSizes::kRoad - 2));
  PlayerPrefs::SetInt(PrefKeys::kCurrentMap, MapRoster::kMaps);
  PlayerPrefs::SetInt(PrefKeys::kCurrentStage, MapRoster::Stages(MapRoster::kMaps));
  StartRace();
  // The three entries are the same, so the end lies at 1500 whichever of them the race picks.
  race->endPos = {{1500.0f, 0.0f}, {1500.0f, 0.0f}, {1500.0f, 0.0f}};
  GameObject& screen = scene().CreateObject("ToBeCont");
  scene().CreateObject("CreditsText", &screen).AddComponent<Text>();
  // Hidden beforehand, so that finding it active later shows the sequence opened it.
  screen.SetActive(false);
  race->toBeCont = &screen;
  Finish(1500.0f, 90.0f);
  EXPECT_FALSE(race->resultWin);  // the rig has no window; nothing tried to show it
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(5)), MapRoster::kMaps);
  // The waits add up: the screen is open and the done flags are stored by 14.5 seconds, the first
  // credit shows by 20 and the menu is loaded by 32.
  RunSeconds(14.5f);
  ASSERT_GE(EventsOf("closing").size(), 2u);
  EXPECT_TRUE(screen.activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kGameDone), "Yes");
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kFirstDone), "Yes");
  // The text is looked up with inactive objects included, so the check does not depend on which
  // parts of the screen are showing.
  RunSeconds(5.5f);
  EXPECT_EQ(screen.GetComponentInChildren<Text>(true)->text, GameManager::kCredits[0]);
  RunSeconds(12.0f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(ResultsTest, BridgeFallReloadsWithoutStoringTheRun) {
  extras = [](Scene& s) {
    GameObject& fall = s.CreateObject("BridgeFall");
    fall.tag = "BridgeFall";
    fall.transform().SetPosition({6.0f, 1.0f});
    auto& box = fall.AddComponent<BoxCollider2D>();
    box.SetSize({1.0f, 3.0f});
    box.SetTrigger(true);
  };
  StartRace();
  // The scene is called race before and after, so the load count is what shows that a reload took
  // place, and that there was just one.
  const int loads = FrameLoop::Get().sceneLoadCount();
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return !EventsOf("newRun").empty(); }));
  RunSeconds(1.0f);
  EXPECT_EQ(FrameLoop::Get().sceneLoadCount(), loads + 1);  // a fresh race
  EXPECT_EQ(SceneManager::ActiveSceneName(), "race");
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kTotalDistance));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kDistance));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kMoney));
  EXPECT_TRUE(EventsOf("result").empty());
}

TEST_F(ResultsTest, GarageFromAPausedRaceUnpausesThenLoadsTheMenu) {
  StartRace();
  race->OpenMenu(true);
  RunFrames(2);
  ASSERT_EQ(Time::TimeScale(), 0.0f);
  LoadScene::instance->GarageLoad();
  EXPECT_TRUE(Settings::isFading);
  // The menu arrives between 0.4 and 0.7 seconds after the call, so the race scene is still the
  // active one at the first check.
  RunSeconds(0.4f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "race");
  RunSeconds(0.3f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  // This static outlives the scene; left true, it would reach the tests that follow.
  Settings::isFading = false;
}

TEST_F(ResultsTest, TheCheckpointEventIsSentOncePerInstallation) {
  const TempDir dir("sundown-analytics");
  const auto file = dir.path() / "events.jsonl";
  Analytics::SetEventsFile(file);
  extras = [](Scene& s) {
    GameObject& mark = s.CreateObject("CheckPoint1");
    mark.transform().SetPosition({6.0f, 1.0f});
    auto& box = mark.AddComponent<BoxCollider2D>();
    box.SetSize({1.0f, 3.0f});
    box.SetTrigger(true);
    mark.AddComponent<CheckPoint>();
  };
  // Both runs share one store and one events file. The box spans x from 5.5 to 6.5, so reaching 9
  // means the car has passed it each time.
  for (int run = 0; run < 2; ++run) {
    StartRace();
    carManager->GasDown();
    ASSERT_TRUE(RunUntil(10.0f, [&] { return car->transform().position().x > 9.0f; }));
  }
  // Recording is switched off before the file is read back, and later tests do not write into it.
  Analytics::SetEventsFile({});
  std::ifstream in(file);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_EQ(line, "{\"event\":\"CheckPoint\",\"parameters\":{\"level\":1,\"level_name\":\"CheckPoint\"}}");
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCheckPoint), 1);
}

TEST_F(ResultsTest, TheWindowOpensAndItsBarCountsUpToTheRun) {
  StartRace();
  GameObject& window = scene().CreateObject("ResultWin");
  // The window's children are found by position, so creation order matters: child 0 carries the
  // title, and child 13 is the one that appears after the count-up.
  for (int i = 0; i < 14; ++i) {
    GameObject& child = scene().CreateObject("Child" + std::to_string(i), &window);
    if (i == 0) child.AddComponent<Text>();
    if (i == 13) child.SetActive(false);
  }
  GameObject& bar = scene().CreateObject("Bar");
  bar.AddComponent<Slider>();
  window.SetActive(false);
  race->resultWin = &window;
  race->sliderResultDistance = bar.GetComponent<Slider>();
  Finish(750.0f, 60.0f);
  EXPECT_TRUE(window.activeSelf());
  EXPECT_TRUE(Named("LockWin")->activeSelf());
  EXPECT_EQ(window.transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "title");
  // The count-up starts between 0.4 and 0.6 seconds after the finish. Half a second later the bar
  // should be about half way to 750 / 1500 = 0.5, so near 0.25, and child 13 must still be hidden.
  RunSeconds(0.4f);
  EXPECT_FALSE(race->isShowResult);
  RunSeconds(0.2f);
  EXPECT_TRUE(race->isShowResult);
  RunSeconds(0.5f);
  // About half a second of a one-second count-up towards 750 of a 1500 stage.
  EXPECT_GT(bar.GetComponent<Slider>()->value(), 0.2f);
  EXPECT_LT(bar.GetComponent<Slider>()->value(), 0.35f);
  EXPECT_FALSE(window.transform().GetChild(13)->gameObject().activeSelf());
  RunSeconds(0.7f);
  EXPECT_TRUE(window.transform().GetChild(13)->gameObject().activeSelf());
}

struct NearCase {
  float distance;
  bool enabled;
};

class NearBoxTest : public RaceRig, public ::testing::WithParamInterface<NearCase> {};

// The limit is strict: at 299 the collider stays on, at exactly 300 it is off.
TEST_P(NearBoxTest, ABoxHasItsColliderOnlyNearTheCar) {
  const float distance = GetParam().distance;
  extras = [distance](Scene& s) {
    GameObject& box = s.CreateObject("FarBox");
    // 1.2 is the height the car starts at, so the offset is the whole distance between the two.
    box.transform().SetPosition({0.0f, 1.2f + distance});  // straight above the car's start
    box.AddComponent<BoxCollider2D>().SetSize({1.0f, 1.0f});
    box.AddComponent<CollisionDistance>().col = box.GetComponent<BoxCollider2D>();
  };
  StartRace();
  // With its bodies out of the simulation the car does not fall, which would shift the distance
  // across the limit.
  for (Rigidbody2D* body : car->gameObject().GetComponentsInChildren<Rigidbody2D>()) body->SetSimulated(false);
  RunSeconds(0.7f);
  EXPECT_EQ(Named("FarBox")->GetComponent<BoxCollider2D>()->enabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Distances, NearBoxTest,
                         ::testing::Values(NearCase{299.0f, true}, NearCase{300.0f, false}, NearCase{10.0f, true}),
                         [](const auto& info) { return "At" + ParamNames::Number(info.param.distance); });

TEST(ResourcesTest, SpendingShowsAndStoresTheNewAmount) {
  // This test has no rig to prepare the store, so it empties it before and after itself.
  PlayerPrefs::DeleteAll();
  Scene scene("menu", 1);
  scene.BeginBuild();
  GameObject& label = scene.CreateObject("Money");
  label.AddComponent<Text>();
  auto& resources = scene.CreateObject("Resources").AddComponent<Resources>();
  resources.playerMoney = label.GetComponent<Text>();
  scene.EndBuild();
  // The amount is stored before RunStarts because Resources reads it in its start; the label shows
  // 100 without any call to ChangeMoney.
  PlayerPrefs::SetInt(PrefKeys::kMoney, 100);
  scene.RunStarts();
  EXPECT_EQ(label.GetComponent<Text>()->text, "$ 100");
  // Spending is a negative change; one call has to update the static, the label and the store
  // together.
  resources.ChangeMoney(-30);
  EXPECT_EQ(Resources::money, 70);
  EXPECT_EQ(label.GetComponent<Text>()->text, "$ 70");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 70);
  PlayerPrefs::DeleteAll();
}

}  // namespace
