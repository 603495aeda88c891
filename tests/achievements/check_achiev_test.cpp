/*
 * Tests how a reported value turns into earned parts, points, a notice and events. TrackingScene
 * builds a small scene with three definitions; a test sends values to CheckAchiev and then
 * compares the parts in memory, the stored preferences, the labels and the events that the
 * fixture's listener collects. Points come from two sources, the stored points of earned parts and
 * the time points of the stages, and scene start adds them while earning counts the stored ones
 * alone. Several tests build scenes one after another to show what passes between them through the
 * store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "achievements/Achievements.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "menu/Settings.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"
#include "support/LogLines.h"

namespace {

// One event as the listener received it, copied so that it can be examined after the call that
// sent it.
struct Event {
  std::string kind;
  GameEvents::Fields fields;
  // A missing field fails the test and gives -1; a field that holds another type makes std::get
  // throw.
  int Int(const std::string& key) const {
    for (const auto& [name, value] : fields) {
      if (name == key) return std::get<int>(value);
    }
    ADD_FAILURE() << kind << " has no field " << key;
    return -1;
  }
};

// A scene with the save manager, the achievements, their notice, the total label and
// a rating client, as the menu and the races have them. Three definitions stand in
// for the game's data: id 20 with thresholds 10, 100, 500; id 8 with one part at 13;
// id 23 with its first part at 1.
class TrackingScene final {
 public:
  TrackingScene() : scene_("Menu", 1) {
    GameObject& managers = scene_.CreateObject("Managers");
    managers.AddComponent<SaveLoadManager>();
    achievements = &managers.AddComponent<Achievements>();
    sound = &managers.AddComponent<AudioSource>();
    managers.AddComponent<Championship>();

    GameObject& notice = scene_.CreateObject("AchievEarn");
    noticeClips = &notice.AddComponent<Animation>();
    // Made in a fixed order, because the tests read the labels by position: 2 is the name, 3 the
    // points, 4 the level word.
    for (int i = 0; i < 5; ++i) {
      GameObject& child = scene_.CreateObject("AchievEarnChild" + std::to_string(i), &notice);
      labels.push_back(&child.AddComponent<Text>());
    }
    achievements->achievEarn.Reset(&notice);
    total = &scene_.CreateObject("TotalAchievs").AddComponent<Text>();
    achievements->totalAchievs.Reset(total);

    Define(20, "Mystery Lover", true, {10, 100, 500}, {100, 200, 300});
    Define(8, "Box of Surprises", false, {13, 0, 0}, {800, 0, 0});
    Define(23, "Zombie Slayer", true, {1, 250, 2500}, {50, 400, 1000});
    // Last, so that the starts find the notice, the label and the definitions in place.
    scene_.RunStarts();
  }

  void Define(int id, const std::string& name, bool threeParts, std::array<int, 3> parts, std::array<int, 3> points) {
    AchievClass& def = achievements->achievements[static_cast<std::size_t>(id)];
    def.achievName = LocalizedText::SameInEveryLanguage(name);
    def.threeParts = threeParts;
    def.part1 = parts[0];
    def.part2 = parts[1];
    def.part3 = parts[2];
    def.points1 = points[0];
    def.points2 = points[1];
    def.points3 = points[2];
    // Ids without this mark count as having no definition, as 5 does in a later test.
    achievements->defined[static_cast<std::size_t>(id)] = true;
  }

  // The second value of an entry is the number of parts earned so far, from 0 to 3.
  int Parts(int id) const { return achievements->achievs.at(static_cast<std::size_t>(id)).second; }

  Achievements* achievements = nullptr;
  AudioSource* sound = nullptr;
  Animation* noticeClips = nullptr;
  std::vector<Text*> labels;
  Text* total = nullptr;

 private:
  Scene scene_;
};

class CheckAchievTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    Localization::currentLanguage = 0;
    Settings::noSound = false;
    // achievPoints is static and outlives a scene, so a value from an earlier test has to be
    // cleared.
    Achievements::achievPoints = 0;
    GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) {
      events.push_back({kind, fields});
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be taken off before the fixture goes.
    GameEvents::SetListener({});
    PlayerPrefs::DeleteAll();
    Localization::currentLanguage = 0;
  }

  std::vector<Event> EventsOf(const std::string& kind) const {
    std::vector<Event> found;
    for (const auto& event : events) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }

  LogLines log;
  std::vector<Event> events;
};

TEST_F(CheckAchievTest, AReportEarnsThePartOnceItReachesTheThreshold) {
  struct Case {
    int value;
    int parts;
  };
  for (const Case c : {Case{9, 0}, Case{10, 1}, Case{11, 1}, Case{-1, 0}}) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    // Empties the store and the event list before the scene starts, so each value meets an
    // achievement with no parts.
    PlayerPrefs::DeleteAll();
    events.clear();
    TrackingScene s;
    s.achievements->CheckAchiev(20, c.value);
    EXPECT_EQ(s.Parts(20), c.parts);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievCount"), c.parts);
    EXPECT_EQ(PlayerPrefs::GetInt("Achievements"), c.parts == 1 ? 100 : 0);
    EXPECT_EQ(EventsOf("achievement").size(), static_cast<std::size_t>(c.parts));
    // Every report is told, earned or not.
    EXPECT_EQ(EventsOf("achievementReport").size(), 1u);
  }
}

TEST_F(CheckAchievTest, AReportPastTwoThresholdsEarnsOnlyTheNextPart) {
  TrackingScene s;
  // 500 reaches all three thresholds at once, but a report earns one part at most. From then on
  // the next threshold counts: 99 misses 100, 100 earns part 2, 499 misses 500 and 500 earns part
  // 3.
  s.achievements->CheckAchiev(20, 500);
  EXPECT_EQ(s.Parts(20), 1);
  s.achievements->CheckAchiev(20, 99);
  EXPECT_EQ(s.Parts(20), 1);
  s.achievements->CheckAchiev(20, 100);
  EXPECT_EQ(s.Parts(20), 2);
  s.achievements->CheckAchiev(20, 499);
  EXPECT_EQ(s.Parts(20), 2);
  s.achievements->CheckAchiev(20, 500);
  EXPECT_EQ(s.Parts(20), 3);
  s.achievements->CheckAchiev(20, 100000);
  EXPECT_EQ(s.Parts(20), 3);

  EXPECT_EQ(PlayerPrefs::GetInt("Achievements"), 100 + 200 + 300);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievCount"), 3);
  const std::vector<Event> earned = EventsOf("achievement");
  ASSERT_EQ(earned.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(earned[static_cast<std::size_t>(k)].Int("part"), k + 1);
  }
  EXPECT_EQ(earned[2].Int("points"), 300);
  // 100 + 200 + 300: the total already includes the part being reported.
  EXPECT_EQ(earned[2].Int("total"), 600);
  // The words of the three parts, in the order they were earned, ended on "Hard".
  EXPECT_EQ(s.labels[4]->text, "Hard");
}

TEST_F(CheckAchievTest, ASinglePartAchievementIgnoresEveryLaterReport) {
  TrackingScene s;
  s.achievements->CheckAchiev(8, 13);
  s.achievements->CheckAchiev(8, 13);
  s.achievements->CheckAchiev(8, 1000);
  EXPECT_EQ(s.Parts(8), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Achievements"), 800);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievCount"), 1);
  EXPECT_EQ(EventsOf("achievement").size(), 1u);
}

TEST_F(CheckAchievTest, TheFirstKillShowsTheNoticeAndStoresThePart) {
  TrackingScene s;
  s.achievements->CheckAchiev(23, 1);

  EXPECT_EQ(s.labels[2]->text, "Zombie Slayer");
  EXPECT_EQ(s.labels[3]->text, "50");
  EXPECT_EQ(s.labels[4]->text, "easy");
  EXPECT_EQ(s.noticeClips->lastPlayed(), "ShowAchievNotice");
  EXPECT_TRUE(s.sound->isPlaying());
  EXPECT_EQ(PlayerPrefs::GetInt("Achievements"), 50);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievCount"), 1);
  // The store holds one entry for each of the 24 ids, and the position in achVal is the id, so the
  // first part of 23 makes the last entry 1.
  std::vector<int> stored(24, 0);
  stored[23] = 1;
  std::string expected = "{\"achKey\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"achVal\":[";
  for (std::size_t i = 0; i < stored.size(); ++i) expected += (i ? "," : "") + std::to_string(stored[i]);
  EXPECT_EQ(PlayerPrefs::GetString("DataAchievs"), expected + "]}");
}

TEST_F(CheckAchievTest, PartsEarnedInOneRunAddUpUnderTheStoredKeys) {
  // Stage time points, which stay out of the 50 + 100 = 150 earned below and come in for the
  // label: 150 + 700 = 850.
  PlayerPrefs::SetInt("AchTime2", 700);
  {
    TrackingScene race;
    race.achievements->CheckAchiev(23, 3);
    race.achievements->CheckAchiev(20, 10);
    // Earning counts the stored points alone; the label adds the time points.
    EXPECT_EQ(Achievements::achievPoints, 150);
    EXPECT_EQ(race.total->text, "850");
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Achievements"), 150);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievCount"), 2);

  // The next scene starts from the store: both parts, and the points with time points.
  TrackingScene menu;
  EXPECT_EQ(menu.Parts(23), 1);
  EXPECT_EQ(menu.Parts(20), 1);
  EXPECT_EQ(Achievements::achievPoints, 850);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievs"), 850);
  EXPECT_EQ(menu.total->text, "850");
}

TEST_F(CheckAchievTest, TimePointsSumTheFirstSixteenStagesOnly) {
  PlayerPrefs::SetInt("AchTime3", 1000);
  PlayerPrefs::SetInt("AchTime16", 900);
  PlayerPrefs::SetInt("AchTime17", 800);
  // Stages 0 to 15 count, so 16 and 17 add nothing to the 1000 of stage 3; stages 0 and 15 then
  // make it 1000 + 5 + 7 = 1012.
  EXPECT_EQ(Achievements::GetTimeAchievPoints(), 1000);
  EXPECT_EQ(Achievements::achievTimePoints, 1000);
  PlayerPrefs::SetInt("AchTime0", 5);
  PlayerPrefs::SetInt("AchTime15", 7);
  EXPECT_EQ(Achievements::GetTimeAchievPoints(), 1012);
}

TEST_F(CheckAchievTest, SceneStartSetsThePointsAndPostsTheRatingOfARegisteredPlayer) {
  {
    // A leftover from an earlier scene, which the start must replace with the store's value.
    Achievements::achievPoints = 4321;
    TrackingScene fresh;
    EXPECT_EQ(Achievements::achievPoints, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalAchievs"));
    EXPECT_TRUE(EventsOf("rating").empty());
  }
  PlayerPrefs::SetInt("Achievements", 14000);
  PlayerPrefs::SetInt("AchTime0", 1000);
  {
    TrackingScene unregistered;
    EXPECT_EQ(Achievements::achievPoints, 15000);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalAchievs"), 15000);
    EXPECT_TRUE(EventsOf("rating").empty());
  }
  // The name is what makes the player registered; it has to be stored before the scene starts, as
  // the rating goes out then.
  PlayerPrefs::SetString("PlayerName", "Dusty");
  TrackingScene registered;
  const std::vector<Event> ratings = EventsOf("rating");
  ASSERT_EQ(ratings.size(), 1u);
  EXPECT_EQ(ratings[0].Int("value"), 15000);

  // Earning in this scene counts the stored points without the time points.
  registered.achievements->CheckAchiev(23, 1);
  // 14000 + 50; the 1000 time points drop out until the next scene start.
  EXPECT_EQ(Achievements::achievPoints, 14050);
}

TEST_F(CheckAchievTest, TheNoticeSpeaksThePlayersLanguageAndStaysSilentWithSoundOff) {
  Settings::noSound = true;
  TrackingScene s;
  // Changed after the start, so the level word must be chosen at the moment of the report.
  Localization::currentLanguage = 4;
  s.achievements->CheckAchiev(20, 10);
  EXPECT_EQ(s.labels[4]->text, "簡単");
  Localization::currentLanguage = 7;
  s.achievements->CheckAchiev(20, 100);
  EXPECT_EQ(s.labels[4]->text, "Нормальный");
  EXPECT_FALSE(s.sound->isPlaying());
}

TEST_F(CheckAchievTest, ReportsWithoutADefinitionOrOutsideTheIdsEarnNothing) {
  TrackingScene s;
  s.achievements->CheckAchiev(5, 6);   // no definition in this scene
  s.achievements->CheckAchiev(24, 1);  // no such achievement
  s.achievements->CheckAchiev(-1, 1);
  // Asks for the keys and not their values, since a stored zero would also be a change.
  EXPECT_FALSE(PlayerPrefs::HasKey("Achievements"));
  EXPECT_FALSE(PlayerPrefs::HasKey("DataAchievs"));
  EXPECT_TRUE(EventsOf("achievement").empty());
  EXPECT_EQ(log.At(Log::Level::Warning).size(), 2u);
}

TEST_F(CheckAchievTest, ThePointsOfARaceUnlockCarFourAtFifteenThousand) {
  // The first part of 23 brings 50 points, so the two cases end at 14999 and 15000, one short of
  // the limit and exactly on it.
  for (const int before : {14949, 14950}) {
    SCOPED_TRACE("stored points before the race: " + std::to_string(before));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("Achievements", before);
    {
      TrackingScene race;
      race.achievements->CheckAchiev(23, 1);
    }
    // Back in the menu the garage reads the points the achievements set at start.
    Scene menu("Menu", 1);
    GameObject& managers = menu.CreateObject("Managers");
    managers.AddComponent<SaveLoadManager>();
    managers.AddComponent<Achievements>();
    SnapScrolling& carousel = menu.CreateObject("Carousel").AddComponent<SnapScrolling>();
    menu.RunStarts();
    carousel.isScrolling = true;
    carousel.CheckCar(4);
    EXPECT_EQ(carousel.acceptCar, before + 50 >= 15000);
    EXPECT_EQ(PlayerPrefs::GetInt("IndexCar") == 4, before + 50 >= 15000);
  }
}

}  // namespace
