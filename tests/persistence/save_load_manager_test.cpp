/*
 * Runs SaveLoadManager against the PlayerPrefs store and checks both the text kept under Data,
 * DataStage and DataAchievs and what a later load makes of it. Saves go through the manager's
 * write buffers into one text per key; loads parse that text into dataLoad, stageLoad and
 * achievsLoad, and also supply the garage and the achievement list. Building a further
 * PersistenceScene shows what really survived, since the store is what carries over. The fixture
 * empties the store around each test and collects log lines, because the number of warnings and
 * errors is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "garage/Upgrade.h"
#include "persistence/PrefKeys.h"
#include "persistence/RecordSizes.h"
#include "persistence/SaveLoadManager.h"
#include "platform/data/Json.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "support/LogLines.h"

namespace {

// One scene as the game builds it: the save manager, the achievements it fills
// and, in the menu, the garage. Making a second one is a scene change: the write
// buffers start again from their initial values, only the store carries over.
class PersistenceScene final {
 public:
  // The references are set before RunStarts because the achievements record is already loaded
  // during the start and needs achCollection to fill. Without a garage, upgrade stays null and the
  // manager's own reference is left unset, which is how the race scenes below run.
  explicit PersistenceScene(bool withGarage = false) : scene_("test", 1) {
    GameObject& object = scene_.CreateObject("SaveLoad");
    manager = &object.AddComponent<SaveLoadManager>();
    achievements = &scene_.CreateObject("Achievements").AddComponent<Achievements>();
    manager->achCollection.Reset(achievements);
    if (withGarage) {
      upgrade = &scene_.CreateObject("Upgrade").AddComponent<Upgrade>();
      manager->upgrade.Reset(upgrade);
    }
    scene_.RunStarts();
  }

  Scene& scene() { return scene_; }

  // These pointers do not own anything: the components are created through scene_ and must not be
  // used after this object is gone.
  SaveLoadManager* manager = nullptr;
  Achievements* achievements = nullptr;
  Upgrade* upgrade = nullptr;

 private:
  Scene scene_;
};

class SaveLoadManagerTest : public ::testing::Test {
 protected:
  // Both the store and nextStage are static state, so whatever an earlier test left there would
  // otherwise leak into this one.
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    SaveLoadManager::nextStage = false;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
  }

  std::vector<std::string> Lines(Log::Level level) const { return log.At(level); }

  // Collects the log lines of the running test. Clearing log.lines in the middle of a test
  // restarts the count for the step that follows.
  LogLines log;
};

// Builds the expected road with indices 0 to unlockedUpTo set, both ends included: Road(0) has one
// true entry and Road(4) has five. The argument must stay below kRoad, since the indexing is
// unchecked.
std::vector<bool> Road(int unlockedUpTo) {
  std::vector<bool> road(RecordSizes::kRoad, false);
  for (int k = 0; k <= unlockedUpTo; ++k) road[static_cast<std::size_t>(k)] = true;
  return road;
}

// The garage's purchase as Upgrade.UpgradeDone makes it: every car saved, car 0 first.
void SaveAllCars(SaveLoadManager& manager, const Upgrade& garage) {
  // All cars are passed, not only the one with a purchase, because a new scene's write buffer does
  // not hold what was loaded. A car left out would be written with the buffer's initial values.
  for (int car = 0; car < RecordSizes::kCars; ++car) {
    const auto i = static_cast<std::size_t>(car);
    manager.SaveUpgrade(car, (*garage.upSpeed)[i], (*garage.upSusp)[i], (*garage.upTire)[i], (*garage.upBoost)[i],
                        (*garage.upTank)[i], (*garage.upRecovery)[i], (*garage.upDefence)[i], (*garage.upWeapon)[i]);
  }
}

// Notes the record sizes it finds at the moment its own Start runs. The counters begin at zero, so
// the test also fails if the probe is never started.
class StartProbe final : public Component {
 public:
  Ref<SaveLoadManager> manager;
  std::size_t cars = 0;
  std::size_t roadEntries = 0;
  std::size_t achievementEntries = 0;

  void Start() override {
    cars = manager->dataLoad.upSpeed->size();
    roadEntries = manager->stageLoad.road.size();
    achievementEntries = manager->achievsLoad.achVal.size();
  }
};

TEST_F(SaveLoadManagerTest, BuildsItsRecordsBeforeAnyOtherComponentStarts) {
  Scene scene("test", 2);
  // Created first, so only the start order can put the manager ahead of it.
  StartProbe& probe = scene.CreateObject("Car").AddComponent<StartProbe>();
  SaveLoadManager& manager = scene.CreateObject("SaveLoad").AddComponent<SaveLoadManager>();
  // The link has to exist before RunStarts, because the probe's Start dereferences it.
  probe.manager.Reset(&manager);
  scene.RunStarts();

  EXPECT_EQ(probe.cars, static_cast<std::size_t>(RecordSizes::kCars));
  EXPECT_EQ(probe.roadEntries, static_cast<std::size_t>(RecordSizes::kRoad));
  EXPECT_EQ(probe.achievementEntries, 24u);
}

TEST_F(SaveLoadManagerTest, AnEmptyStoreLoadsTheFirstStartState) {
  PersistenceScene menu(/*withGarage=*/true);
  SaveLoadManager& m = *menu.manager;
  m.LoadData();
  m.LoadStage();
  m.LoadAchievs();

  EXPECT_EQ(*m.dataLoad.upSpeed, std::vector<int>(RecordSizes::kCars, 0));
  EXPECT_EQ(*m.dataLoad.upSusp, std::vector<float>(RecordSizes::kCars, 0.0f));
  EXPECT_EQ(*m.dataLoad.upTire, std::vector<float>(RecordSizes::kCars, 0.0f));
  EXPECT_EQ(*m.dataLoad.upBoost, std::vector<float>(RecordSizes::kCars, 0.0f));
  EXPECT_EQ(*m.dataLoad.upTank, std::vector<int>(RecordSizes::kCars, 0));
  EXPECT_EQ(*m.dataLoad.upRecovery, std::vector<int>(RecordSizes::kCars, 0));
  EXPECT_EQ(*m.dataLoad.upDefence, std::vector<int>(RecordSizes::kCars, 0));
  EXPECT_EQ(*m.dataLoad.upWeapon, std::vector<int>(RecordSizes::kCars, 0));
  // The garage is checked as well as the manager, since loading has to hand the arrays on even
  // when there is no record.
  EXPECT_EQ(*menu.upgrade->upTire, std::vector<float>(RecordSizes::kCars, 0.0f));
  // Index 0 is unlocked from the beginning, so the state without a record is not all false.
  EXPECT_EQ(m.stageLoad.road, Road(0));
  ASSERT_EQ(menu.achievements->achievs.size(), 24u);
  for (std::size_t id = 0; id < 24; ++id) {
    // Addresses are compared, so each list entry must refer to the element with the same id in
    // achievements and not to a copy of it.
    EXPECT_EQ(menu.achievements->achievs[id].first, &menu.achievements->achievements[id]);
    EXPECT_EQ(menu.achievements->achievs[id].second, 0);
  }
  // Loading writes nothing and has nothing to complain about.
  EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
  EXPECT_FALSE(PlayerPrefs::HasKey("DataStage"));
  EXPECT_FALSE(PlayerPrefs::HasKey("DataAchievs"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveLoadManagerTest, OnePurchaseForCar3StoresOneEntryPerCarInEachArray) {
  PersistenceScene menu(/*withGarage=*/true);
  // LoadData has to come first: it gives the garage the arrays with one entry per car that the
  // next line indexes.
  menu.manager->LoadData();
  (*menu.upgrade->upTire)[3] = 0.2f;
  SaveAllCars(*menu.manager, *menu.upgrade);

  // "[0,0,...]" with one entry per car; `set` puts one entry in.
  auto array = [](const std::string& zero, int at = -1, const std::string& set = "") {
    std::string text = "[";
    // A comma goes before each entry but the first. With at = 3 and set = "0.2" the text starts
    // [0.0,0.0,0.0,0.2, while the default -1 matches no car and leaves zeros throughout.
    for (int car = 0; car < RecordSizes::kCars; ++car) text += (car ? "," : "") + (car == at ? set : zero);
    return text + "]";
  };
  const std::string ints = array("0");
  const std::string floats = array("0.0");
  // Comparing the whole text pins the member names. They must not change, because a renamed member
  // would be ignored as unknown when an existing record is read, and its purchases would come back
  // as zeros.
  EXPECT_EQ(PlayerPrefs::GetString("Data"),
            R"({"upSpeed":)" + ints + R"(,"upSusp":)" + floats + R"(,"upTire":)" + array("0.0", 3, "0.2") +
                R"(,"upBoost":)" + floats + R"(,"upTank":)" + ints + R"(,"upRecovery":)" + ints +
                R"(,"upDefence":)" + ints + R"(,"upWeapon":)" + ints + "}");

  // This scene has no garage, so the load also has to work with the upgrade reference unset.
  PersistenceScene race;
  race.manager->LoadData();
  std::vector<float> expectedTire(RecordSizes::kCars, 0.0f);
  expectedTire[3] = 0.2f;
  EXPECT_EQ(*race.manager->dataLoad.upTire, expectedTire);
  EXPECT_EQ(*race.manager->dataLoad.upSpeed, std::vector<int>(RecordSizes::kCars, 0));
}

// A player's store from the ten-car game: every purchase of every car reads back
// unchanged into a game with more cars, the cars the record does not know start with
// nothing bought, and the next purchase writes a record that still holds all of it.
TEST_F(SaveLoadManagerTest, ARecordFromTheTenCarGameLoadsUnchangedIntoAnyLaterCarCount) {
  // With fewer than ten cars, widened() below would cut the expected arrays instead of extending
  // them.
  static_assert(RecordSizes::kCars >= 10, "the game never had fewer than ten cars");
  // The first and the last of the ten cars have a purchase in every array, so losing either end of
  // any array would show.
  PlayerPrefs::SetString("Data", R"({"upSpeed":[100,0,200,0,0,300,0,0,0,700],)"
                                 R"("upSusp":[1.0,0.0,2.0,0.0,0.0,0.0,0.0,0.0,0.0,3.0],)"
                                 R"("upTire":[0.2,0.0,0.0,0.4,0.0,0.0,0.0,0.0,0.0,0.4],)"
                                 R"("upBoost":[0.05,0.0,0.0,0.0,0.1,0.0,0.0,0.0,0.0,0.3],)"
                                 R"("upTank":[7,0,0,0,0,14,0,0,0,56],)"
                                 R"("upRecovery":[1,0,0,0,0,0,2,0,0,3],)"
                                 R"("upDefence":[1,0,0,0,0,0,0,2,0,2],)"
                                 R"("upWeapon":[3,0,0,0,0,0,0,0,6,21]})");
  auto widened = []<class T>(std::vector<T> tenCars) {
    tenCars.resize(RecordSizes::kCars);  // value-initialised: nothing bought
    return tenCars;
  };
  // The same expectations are applied before and after the record is rewritten, which shows that
  // the save loses nothing.
  auto expectTheStoredPurchases = [&](const SaveLoadManager& manager) {
    EXPECT_EQ(*manager.dataLoad.upSpeed, widened(std::vector<int>{100, 0, 200, 0, 0, 300, 0, 0, 0, 700}));
    EXPECT_EQ(*manager.dataLoad.upSusp, widened(std::vector<float>{1, 0, 2, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(*manager.dataLoad.upTire, widened(std::vector<float>{0.2f, 0, 0, 0.4f, 0, 0, 0, 0, 0, 0.4f}));
    EXPECT_EQ(*manager.dataLoad.upBoost, widened(std::vector<float>{0.05f, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.3f}));
    EXPECT_EQ(*manager.dataLoad.upTank, widened(std::vector<int>{7, 0, 0, 0, 0, 14, 0, 0, 0, 56}));
    EXPECT_EQ(*manager.dataLoad.upRecovery, widened(std::vector<int>{1, 0, 0, 0, 0, 0, 2, 0, 0, 3}));
    EXPECT_EQ(*manager.dataLoad.upDefence, widened(std::vector<int>{1, 0, 0, 0, 0, 0, 0, 2, 0, 2}));
    EXPECT_EQ(*manager.dataLoad.upWeapon, widened(std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 6, 21}));
  };

  PersistenceScene menu(/*withGarage=*/true);
  menu.manager->LoadData();
  expectTheStoredPurchases(*menu.manager);
  // Only errors are ruled out here. If kCars is above ten, the stored arrays are too short for it,
  // and that is reported as a warning.
  EXPECT_TRUE(Lines(Log::Level::Error).empty());

  // The next purchase in the garage writes the record again, now one entry per car.
  SaveAllCars(*menu.manager, *menu.upgrade);
  PersistenceScene race;
  // Drops the lines from the earlier load and from building this scene, so the warning check below
  // covers this load alone.
  log.lines.clear();
  race.manager->LoadData();
  expectTheStoredPurchases(*race.manager);
  EXPECT_TRUE(Lines(Log::Level::Warning).empty()) << "a record this game wrote has one entry per car";
}

TEST_F(SaveLoadManagerTest, UnlockingIndex5AfterIndex4StoresEntriesUpTo5) {
  {
    PersistenceScene race;
    race.manager->SaveStage(4, true);
    // The walk stops at 1 because index 0 is already set in a fresh buffer.
    for (int k = 4; k >= 1; --k) race.manager->SaveStage(k, true);
  }
  PersistenceScene race;
  // LoadStage fills stageLoad but leaves the write buffer alone, which is why the next save does
  // not store what was just loaded.
  race.manager->LoadStage();
  ASSERT_EQ(race.manager->stageLoad.road, Road(4));

  race.manager->SaveStage(5, true);
  // The buffer started again from stage 1 only, so the first save alone would
  // forget 1..4: the walk down to 1 is what keeps them.
  std::vector<bool> afterFirstSave = Road(0);
  afterFirstSave[5] = true;
  // The stored text is parsed directly, without the manager, so this shows exactly what a single
  // save wrote.
  EXPECT_EQ(JsonUtility::FromJson<SaveStage>(PlayerPrefs::GetString("DataStage"))->road, afterFirstSave);
  // Within one scene the buffer keeps what it was given: entries 0 and 5 are set already, and the
  // steps from 4 down to 1 add the rest.
  for (int k = 5; k >= 1; --k) race.manager->SaveStage(k, true);

  PersistenceScene menu;
  menu.manager->LoadStage();
  EXPECT_EQ(menu.manager->stageLoad.road, Road(5));
}

TEST_F(SaveLoadManagerTest, LoadingAchievementsTwiceWithoutARecordLeavesOneEntryEach) {
  PersistenceScene menu;
  menu.manager->LoadAchievs();
  // A repeated load has to replace the list. Appending would leave at least 48 entries instead of
  // 24.
  menu.manager->LoadAchievs();
  ASSERT_EQ(menu.achievements->achievs.size(), 24u);
  for (std::size_t id = 0; id < 24; ++id) {
    EXPECT_EQ(menu.achievements->achievs[id].first, &menu.achievements->achievements[id]);
  }
}

TEST_F(SaveLoadManagerTest, StoredAchievementPartsRefillTheListInIdOrder) {
  std::vector<int> parts(24, 0);
  parts[0] = 1;
  parts[5] = 3;
  parts[23] = 2;
  {
    PersistenceScene race;
    race.manager->LoadAchievs();
    race.achievements->achievs[5].second = 3;
    // The parts reach the store through these calls, one id at a time. Changing the list entry
    // above does not save it.
    for (std::size_t id = 0; id < 24; ++id) race.manager->SaveAchiev(static_cast<int>(id), parts[id]);
  }
  const std::string zeros = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
  // achKey stays all zeros even though ids run up to 23, so it is the position in achVal that
  // identifies an achievement.
  EXPECT_EQ(PlayerPrefs::GetString("DataAchievs"),
            R"({"achKey":)" + zeros + R"(,"achVal":[1,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2]})");

  PersistenceScene menu;
  // The second load must overwrite the refilled entries, so that the order and the size of the
  // list stay the same.
  menu.manager->LoadAchievs();
  menu.manager->LoadAchievs();
  EXPECT_EQ(menu.manager->achievsLoad.achVal, parts);
  EXPECT_EQ(menu.manager->achievsLoad.achKey, std::vector<int>(24, 0));
  ASSERT_EQ(menu.achievements->achievs.size(), 24u);
  for (std::size_t id = 0; id < 24; ++id) {
    EXPECT_EQ(menu.achievements->achievs[id].first, &menu.achievements->achievements[id]);
    EXPECT_EQ(menu.achievements->achievs[id].second, parts[id]) << "achievement " << id;
  }
}

TEST_F(SaveLoadManagerTest, AStoredTireOf04ComparesEqualToTheFloatConstant) {
  {
    PersistenceScene menu(/*withGarage=*/true);
    menu.manager->LoadData();
    (*menu.upgrade->upTire)[6] = 0.2f;
    (*menu.upgrade->upTire)[6] += 0.2f;
    float boost = 0.0f;
    for (int step = 0; step < 6; ++step) boost += 0.05f;
    (*menu.upgrade->upBoost)[6] = boost;
    SaveAllCars(*menu.manager, *menu.upgrade);
  }
  PersistenceScene race;
  race.manager->LoadData();
  // Doubling a float is exact in binary, so 0.2f + 0.2f is exactly 0.4f. Plain == against the
  // constant works only as long as storing the value changes no bit.
  EXPECT_EQ((*race.manager->dataLoad.upTire)[6], 0.4f);
  // The expected sum is computed with the same loop and not written as 0.3f, because repeated
  // single-precision additions need not end at the float nearest 0.3.
  float boost = 0.0f;
  for (int step = 0; step < 6; ++step) boost += 0.05f;
  EXPECT_EQ((*race.manager->dataLoad.upBoost)[6], boost);

  // A record whose text was written elsewhere, with the decimal 0.4.
  PlayerPrefs::SetString("Data", R"({"upTire":[0,0.4,0,0,0,0,0,0,0,0.2]})");
  // The same manager loads again, so the arrays of the new record have to take the place of those
  // from the first.
  race.manager->LoadData();
  EXPECT_EQ((*race.manager->dataLoad.upTire)[1], 0.4f);
  EXPECT_EQ((*race.manager->dataLoad.upTire)[9], 0.2f);
}

TEST_F(SaveLoadManagerTest, LoadDataSharesItsArraysWithTheGarage) {
  PersistenceScene menu(/*withGarage=*/true);
  SaveLoadManager& m = *menu.manager;
  Upgrade& garage = *menu.upgrade;

  // No record yet: the garage takes dataLoad's arrays, and a purchase is seen in
  // dataLoad without a reload.
  m.LoadData();
  // The handles are compared here, not the arrays behind them. Equal contents would not prove that
  // a write on one side is visible on the other.
  EXPECT_EQ(garage.upSpeed, m.dataLoad.upSpeed);
  EXPECT_EQ(garage.upSusp, m.dataLoad.upSusp);
  EXPECT_EQ(garage.upTire, m.dataLoad.upTire);
  EXPECT_EQ(garage.upBoost, m.dataLoad.upBoost);
  EXPECT_EQ(garage.upTank, m.dataLoad.upTank);
  EXPECT_EQ(garage.upRecovery, m.dataLoad.upRecovery);
  EXPECT_EQ(garage.upDefence, m.dataLoad.upDefence);
  EXPECT_EQ(garage.upWeapon, m.dataLoad.upWeapon);
  (*garage.upTank)[2] = 7;
  (*garage.upBoost)[2] = 0.05f;
  EXPECT_EQ((*m.dataLoad.upTank)[2], 7);
  EXPECT_EQ((*m.dataLoad.upBoost)[2], 0.05f);

  // Still no record: dataLoad keeps its arrays, purchase included.
  m.LoadData();
  EXPECT_EQ((*m.dataLoad.upTank)[2], 7);
  EXPECT_EQ(garage.upTank, m.dataLoad.upTank);

  // A record: dataLoad gets the stored arrays and the garage is linked to those.
  PlayerPrefs::SetString("Data", R"({"upSpeed":[0,100,0,0,0,0,0,0,0,700]})");
  m.LoadData();
  EXPECT_EQ((*m.dataLoad.upSpeed)[9], 700);
  EXPECT_EQ(garage.upSpeed, m.dataLoad.upSpeed);
  // upTank is absent from the stored text, yet it must be linked again too. A garage left with the
  // old array would record purchases in data the manager no longer uses.
  EXPECT_EQ(garage.upTank, m.dataLoad.upTank);
  (*garage.upSpeed)[1] = 200;
  EXPECT_EQ((*m.dataLoad.upSpeed)[1], 200);
}

TEST_F(SaveLoadManagerTest, ArraysOfAnotherLengthKeepWhatExistsWithOneWarning) {
  struct Case {
    std::string key;
    std::string text;
    // Each check performs exactly one load, which is what lets the loop below expect exactly one
    // warning.
    std::function<void(PersistenceScene&)> check;
  };
  const std::vector<Case> cases = {
      {"Data", R"({"upSpeed":[100,200,300,400,500,600,700,0,100,200,300,400],"upTire":[0.2,0.4,0.2]})",
       [](PersistenceScene& s) {
         s.manager->LoadData();
         static_assert(RecordSizes::kCars < 12, "the stored upSpeed above must be longer than the car count");
         std::vector<int> speeds{100, 200, 300, 400, 500, 600, 700, 0, 100, 200, 300, 400};
         // The static assertion keeps kCars below the twelve stored entries, so this resize cuts
         // the tail: surplus entries are dropped and the leading ones stay where they are.
         speeds.resize(RecordSizes::kCars);
         EXPECT_EQ(*s.manager->dataLoad.upSpeed, speeds);
         std::vector<float> tires{0.2f, 0.4f, 0.2f};
         // Here the resize goes the other way, and the three stored values are followed by zeros
         // for the remaining cars.
         tires.resize(RecordSizes::kCars);
         EXPECT_EQ(*s.manager->dataLoad.upTire, tires);
         // Members the text lacks come out as one zero per car, not as empty arrays.
         EXPECT_EQ(*s.manager->dataLoad.upWeapon, std::vector<int>(RecordSizes::kCars, 0));
       }},
      {"DataStage", nlohmann::json({{"road", std::vector<bool>(RecordSizes::kRoad + 3, true)}}).dump(),
       [](PersistenceScene& s) {
         s.manager->LoadStage();
         EXPECT_EQ(s.manager->stageLoad.road, std::vector<bool>(RecordSizes::kRoad, true));
       }},
      {"DataStage", R"({"road":[true,true,false,true]})",
       [](PersistenceScene& s) {
         s.manager->LoadStage();
         // Road(1) covers the first two stored entries, index 2 stays false and index 3 is set
         // separately. Everything past the four stored entries counts as locked.
         std::vector<bool> expected = Road(1);
         expected[3] = true;
         EXPECT_EQ(s.manager->stageLoad.road, expected);
       }},
      {"DataStage", R"({"road":[]})",
       [](PersistenceScene& s) {
         s.manager->LoadStage();
         // An empty array must not lock everything: the missing first entry comes back as
         // unlocked, just as it does without a record.
         EXPECT_EQ(s.manager->stageLoad.road, Road(0));
       }},
      {"DataAchievs", R"({"achVal":[1,2,3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,2,2,2,2,2,2]})",
       [](PersistenceScene& s) {
         s.manager->LoadAchievs();
         // The record holds 30 values for 24 achievements. The six trailing 2s are dropped, and
         // index 23 still gets its own 3.
         ASSERT_EQ(s.achievements->achievs.size(), 24u);
         EXPECT_EQ(s.achievements->achievs[2].second, 3);
         EXPECT_EQ(s.achievements->achievs[23].second, 3);
         EXPECT_EQ(s.manager->achievsLoad.achKey, std::vector<int>(24, 0));
       }},
      {"DataAchievs", R"({"achKey":[0,0],"achVal":[2,1]})",
       [](PersistenceScene& s) {
         s.manager->LoadAchievs();
         ASSERT_EQ(s.achievements->achievs.size(), 24u);
         EXPECT_EQ(s.achievements->achievs[0].second, 2);
         EXPECT_EQ(s.achievements->achievs[1].second, 1);
         // Achievements beyond the two stored values start at zero.
         EXPECT_EQ(s.achievements->achievs[2].second, 0);
         EXPECT_EQ(s.manager->achievsLoad.achVal.size(), 24u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " = " + c.text);
    PlayerPrefs::DeleteAll();
    log.lines.clear();
    // The record must be in the store before the scene is built, since the start already reads
    // achievements from it.
    PlayerPrefs::SetString(c.key, c.text);
    PersistenceScene scene;
    log.lines.clear();  // the achievements already loaded their record when the scene started
    c.check(scene);
    const std::vector<std::string> warnings = Lines(Log::Level::Warning);
    // The warning counts per record, not per array: in the first case upSpeed is too long, upTire
    // is too short and six members are missing, and still one line is logged.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"" + c.key + "\""), std::string::npos) << warnings[0];
    EXPECT_TRUE(Lines(Log::Level::Error).empty());
  }
}

TEST_F(SaveLoadManagerTest, ACorruptRecordCountsAsAbsentWithOneErrorLine) {
  struct Case {
    std::string key;
    std::optional<std::string> text;  // nullopt: the key holds an int instead of a text
  };
  // Broken JSON, an empty text, a top level that is no object and a wrong value type all refuse
  // the complete record, whereas a wrong array length is repaired, as the test above shows.
  // Numbers are not accepted as booleans, so a road of [1,0,0] is refused too.
  const std::vector<Case> cases = {
      {"Data", R"({"upSpeed":[0,100)"}, {"Data", ""},       {"Data", R"([0,0,0])"},
      {"Data", R"({"upSpeed":[0.5]})"}, {"Data", std::nullopt},
      {"DataStage", "yes"},              {"DataStage", R"({"road":[1,0,0]})"}, {"DataStage", std::nullopt},
      {"DataAchievs", "{"},              {"DataAchievs", R"({"achVal":"3"})"}, {"DataAchievs", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " = " + c.text.value_or("(an int)"));
    PlayerPrefs::DeleteAll();
    log.lines.clear();
    if (c.text) {
      PlayerPrefs::SetString(c.key, *c.text);
    } else {
      PlayerPrefs::SetInt(c.key, 3);
    }
    PersistenceScene scene(/*withGarage=*/true);
    log.lines.clear();  // the achievements already loaded their record when the scene started
    // All three loads run although only one key exists. The two absent keys must stay silent, so
    // the single error counted below belongs to the corrupt record.
    scene.manager->LoadData();
    scene.manager->LoadStage();
    scene.manager->LoadAchievs();

    EXPECT_EQ(*scene.manager->dataLoad.upSpeed, std::vector<int>(RecordSizes::kCars, 0));
    // The garage has to be linked even when the record is refused, otherwise the next purchase
    // would not reach dataLoad.
    EXPECT_EQ(scene.upgrade->upSpeed, scene.manager->dataLoad.upSpeed);
    EXPECT_EQ(scene.manager->stageLoad.road, Road(0));
    ASSERT_EQ(scene.achievements->achievs.size(), 24u);
    EXPECT_EQ(scene.achievements->achievs[0].second, 0);
    const std::vector<std::string> errors = Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"" + c.key + "\""), std::string::npos) << errors[0];
    // A key of another type is also named by the store, once (perhaps already
    // while the scene started).
    const std::vector<std::string> warnings = Lines(Log::Level::Warning);
    // This is an upper bound because the line may have been logged during the start and cleared
    // since. Cases that hold a text allow no warning at all.
    EXPECT_LE(warnings.size(), c.text ? 0u : 1u);
    for (const auto& warning : warnings) EXPECT_NE(warning.find("\"" + c.key + "\""), std::string::npos) << warning;
  }
}

TEST_F(SaveLoadManagerTest, ACorruptRecordIsReplacedByTheNextSave) {
  PlayerPrefs::SetString("Data", "}{");
  PersistenceScene menu(/*withGarage=*/true);
  menu.manager->LoadData();
  (*menu.upgrade->upDefence)[0] = 1;
  // The garage starts from zeros here, so the save writes a complete new record over the
  // unreadable text.
  SaveAllCars(*menu.manager, *menu.upgrade);

  const std::optional<SaveData> stored = JsonUtility::FromJson<SaveData>(PlayerPrefs::GetString("Data"));
  ASSERT_TRUE(stored.has_value());
  // The stored form is indexed directly, while dataLoad keeps its arrays behind handles that must
  // be dereferenced first.
  EXPECT_EQ(stored->upDefence[0], 1);
}

TEST_F(SaveLoadManagerTest, AnIndexOutsideTheRecordSavesNothing) {
  // Valid indices run from 0 to the count minus 1, so kCars, kRoad and 24 are the first ones past
  // the end, and -1 is the nearest one below.
  const std::vector<std::pair<std::string, std::function<void(SaveLoadManager&)>>> cases = {
      {"Data", [](SaveLoadManager& m) { m.SaveUpgrade(RecordSizes::kCars, 100, 1.0f, 0.2f, 0.05f, 7, 1, 1, 3); }},
      {"Data", [](SaveLoadManager& m) { m.SaveUpgrade(-1, 100, 1.0f, 0.2f, 0.05f, 7, 1, 1, 3); }},
      {"DataStage", [](SaveLoadManager& m) { m.SaveStage(RecordSizes::kRoad, true); }},
      {"DataStage", [](SaveLoadManager& m) { m.SaveStage(-1, true); }},
      {"DataAchievs", [](SaveLoadManager& m) { m.SaveAchiev(24, 1); }},
  };
  for (const auto& [key, save] : cases) {
    SCOPED_TRACE(key);
    PlayerPrefs::DeleteAll();
    // The log is cleared before the scene is built this time. Starting with an empty store logs
    // nothing, so the one error below comes from the save.
    log.lines.clear();
    PersistenceScene scene;
    save(*scene.manager);
    // The key must not appear at all: a refused save may not write the buffer's initial values
    // either.
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
  }
}

}  // namespace
