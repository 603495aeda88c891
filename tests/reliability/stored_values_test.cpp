/*
 * Feeds damaged and extreme saved values to the code that reads them and checks that the results
 * stay within the game's limits. The tests go from the single readers in StoredValues, through the
 * pay calculation and the saved records, to a whole scripted race. PlayerPrefs is shared by the
 * tests, so the fixture empties it around each one; the race uses a store file of its own and
 * reads it back afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "achievements/Achievements.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/StoredValues.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/scene/Scene.h"
#include "race/RunResult.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

class StoredValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::DeleteAll(); }
  void TearDown() override { PlayerPrefs::DeleteAll(); }
  LogLines log;
};

// What a damaged or hand-edited store may hold, and what the game makes of it.
TEST_F(StoredValuesTest, EveryStoredNumberIsReadWithinItsMeaning) {
  struct Case {
    const char* key;
    int stored;
    int (*read)();
    int expected;
  };
  // Values out of range are treated in two ways. Money is clamped to the nearer limit, so -128
  // gives 0 and INT_MAX gives kMaxMoney. Map, stage, car and factor fall back to a default
  // instead: map 9 gives 1, not 6, and car 42 gives 0. The values 6, 3, 9 and 2 are in range and
  // come back unchanged.
  const Case cases[] = {
      {"Money", INT_MAX, StoredValues::Money, StoredValues::kMaxMoney},
      {"Money", -128, StoredValues::Money, 0},
      {"CurrentMap", 9, StoredValues::CurrentMap, 1},
      {"CurrentMap", 0, StoredValues::CurrentMap, 1},
      {"CurrentMap", 6, StoredValues::CurrentMap, 6},
      {"CurrentStage", -4, StoredValues::CurrentStage, 1},
      {"CurrentStage", 3, StoredValues::CurrentStage, 3},
      {"Car", 42, StoredValues::SelectedCar, 0},
      {"Car", 9, StoredValues::SelectedCar, 9},
      {"X2Money", INT_MAX, StoredValues::MoneyFactor, 1},
      {"X2Money", 2, StoredValues::MoneyFactor, 2},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
  }
  PlayerPrefs::SetInt("TrickCount", INT_MAX);
  // The stored count is already INT_MAX, where a plain increment would overflow a signed int.
  EXPECT_EQ(StoredValues::NextCount("TrickCount"), StoredValues::kMaxCount);
  PlayerPrefs::SetFloat("Money", 250.0f);  // another type, same meaning
  EXPECT_EQ(StoredValues::Money(), 250);
  // INT_MAX + INT_MAX does not fit in an int, so the limit has to be applied without first forming
  // the sum in that type.
  EXPECT_EQ(StoredValues::AddClamped(INT_MAX, INT_MAX, 0, StoredValues::kMaxMoney), StoredValues::kMaxMoney);
  // Converting a float outside int's range to int is undefined behaviour, so the clamp has to come
  // before the conversion.
  EXPECT_EQ(StoredValues::TruncClamped(1e30f), StoredValues::kMaxCount);
  EXPECT_EQ(StoredValues::TruncClamped(-1e30f), 0);
}

// The pay of a run whose numbers are beyond anything real stays money the game can hold.
TEST_F(StoredValuesTest, ARunsPayCannotOverflow) {
  // The distance is above INT_MAX, and the tiny time would push a speed out of float's range: 3e9
  // / 1e-30 is 3e39, against a maximum of about 3.4e38. A wrapped sum typically shows up as a
  // negative number, hence the checks against 0.
  RunFacts facts;
  facts.distance = 3e9f;
  facts.kills = INT_MAX;
  facts.objects = INT_MAX;
  facts.racingTime = 1e-30f;
  facts.map = 5;
  facts.moneyFactor = 2;
  const RunResult result = ComputeRunResult(facts);
  EXPECT_GE(result.totalMon, 0);
  EXPECT_GE(result.bonusMon, 0);
  EXPECT_GE(result.distanceFeet, 0);
}

TEST_F(StoredValuesTest, RecordEntriesNoPlayGivesAreMendedOneByOne) {
  // Good and bad entries sit side by side, so the test can tell mending one entry from dropping
  // the whole list. In upSpeed -100000 and 350 become 0 while 700 stays; in achVal 3, 7, -2, 1
  // becomes 3, 0, 0, 1.
  PlayerPrefs::SetString("Data",
                         R"({"upSpeed":[-100000,700,350,0,0,0,0,0,0,0],"upSusp":[2,0,0,0,0,0,0,0,0,0],)"
                         R"("upTire":[0.4,0.3,0,0,0,0,0,0,0,0],"upBoost":[0.15,0,0,0,0,0,0,0,0,0],)"
                         R"("upTank":[56,63,0,0,0,0,0,0,0,0],"upRecovery":[3,0,0,0,0,0,0,0,0,0],)"
                         R"("upDefence":[2,-1,0,0,0,0,0,0,0,0],"upWeapon":[21,0,0,0,0,0,0,0,0,0]})");
  PlayerPrefs::SetString("DataStage", R"({"road":[false,true,false]})");
  PlayerPrefs::SetString("DataAchievs", R"({"achKey":[0],"achVal":[3,7,-2,1]})");
  Scene scene("test", 1);
  auto& manager = scene.CreateObject("SaveLoad").AddComponent<SaveLoadManager>();
  auto& achievements = scene.CreateObject("Achievements").AddComponent<Achievements>();
  manager.achCollection.Reset(&achievements);
  scene.RunStarts();
  // Lines logged while the scene starts are dropped, so the warnings examined below come from the
  // three loads alone.
  log.lines.clear();
  manager.LoadData();
  manager.LoadStage();
  manager.LoadAchievs();

  EXPECT_EQ((std::vector<int>(manager.dataLoad.upSpeed->begin(), manager.dataLoad.upSpeed->begin() + 3)),
            (std::vector<int>{0, 700, 0}));
  EXPECT_EQ((*manager.dataLoad.upTire)[0], 0.4f);
  EXPECT_EQ((*manager.dataLoad.upTire)[1], 0.0f);
  EXPECT_EQ((*manager.dataLoad.upBoost)[0], 0.15f);
  EXPECT_EQ((*manager.dataLoad.upTank)[0], 56);
  EXPECT_EQ((*manager.dataLoad.upTank)[1], 0);
  EXPECT_EQ((*manager.dataLoad.upDefence)[1], 0);
  EXPECT_TRUE(manager.stageLoad.road[0]) << "the first stage is always open";
  EXPECT_TRUE(manager.stageLoad.road[1]);
  EXPECT_EQ(manager.achievsLoad.achVal[0], 3);
  EXPECT_EQ(manager.achievsLoad.achVal[1], 0);
  EXPECT_EQ(manager.achievsLoad.achVal[2], 0);
  EXPECT_EQ(manager.achievsLoad.achVal[3], 1);
  bool namesData = false;
  for (const auto& line : log.At(Log::Level::Warning)) {
    // All three texts must be in the same line: one warning names the record and both mended
    // entries.
    namesData = namesData || (line.find("\"Data\"") != std::string::npos && line.find("upSpeed[0]") != std::string::npos &&
                              line.find("upSpeed[2]") != std::string::npos);
  }
  EXPECT_TRUE(namesData);
}

// A whole race from a store holding values at their limits: the car drives
// forward, and the money after the run is what the game can hold, not wrapped.
TEST_F(StoredValuesTest, ARaceFromAStoreAtItsLimitsPaysWithoutWrapping) {
  const TempDir dir("sundown-stored-limits");
  // The prefs are set before Map1 is loaded, so the race starts from them. Being a raw string, the
  // script keeps its backslashes, and the driver receives the JSON with its quotes escaped.
  const std::string script = R"(set pref int X2Money 2147483647
set pref int Money 999999990
set pref int TotalDistance 2147483600
set pref int TrickCount 2147483647
set pref float ZombieRaceKill 3.5
set pref int CurrentMap 9
set pref int CurrentStage -4
set pref int Car 42
set pref string Data "{\"upSpeed\":[-100000,0,0,0,0,0,0,0,0,0]}"
scene Map1
autopilot on
wait 4
expect value car.x > 5
until event result 120
wait 1
)";
  Log::SetEchoToStderr(false);
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  int code = -1;
  std::ostringstream events;
  {
    GameSession session(options);
    std::ostringstream errors;
    std::istringstream in(script);
    HeadlessDriver driver(session, events, errors, "limits.txt");
    code = driver.Run(in);
    EXPECT_EQ(code, 0) << errors.str();
  }
  // The session has ended by now, so these numbers come from the file and not from the memory of a
  // running game.
  const auto store = PrefsStore::Open(options.storePath);
  const int money = store->GetInt("Money");
  EXPECT_GE(money, 999999990);
  EXPECT_LE(money, StoredValues::kMaxMoney);
  // The total started 47 below INT_MAX, so a plain addition of anything larger would have wrapped
  // to a negative number.
  EXPECT_GE(store->GetInt("TotalDistance"), 0);
  EXPECT_LE(store->GetInt("TotalDistance"), StoredValues::kMaxCount);
  EXPECT_GE(store->GetInt("TrickCount"), 0);
}

}  // namespace
