/*
 * Plays the achievement window through the real menu scene: a test fills the stored preferences,
 * loads the menu, taps the controls by name and reads back texts, colours and visibility. The
 * preferences must be written before LoadMenu, because the achievements take their state from the
 * store as the scene starts. The window has three levels, the list, the parts of one achievement
 * and the description of one part, and the tests walk down and back up through them. The last test
 * earns a part while the menu is running.
 */
#include <gtest/gtest.h>

#include <string>

#include "achievements/Achievements.h"
#include "content/ContentCatalog.h"
#include "menu/Localization.h"
#include "platform/animation/Animation.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"

namespace {

// A lit star and the name of an earned part are white; the name of a part still to earn is grey.
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGrey{0.7f, 0.7f, 0.7f, 1.0f};

// The menu scene as the game builds it from its data; the achievement window opens
// and closes with the menu's own buttons.
class AchievementScreensTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("PP", "Accept");  // past the privacy policy of a first start
    // Needed before LoadScene, which builds the menu from this content.
    FrameLoop::Get().SetCatalog(&content);
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    Localization::currentLanguage = 0;
    LoopFixture::TearDown();
  }

  void LoadMenu(int language = 0) {
    FrameLoop::Get().LoadScene(1);
    RunFrames(2);
    ASSERT_EQ(scene().name(), "Menu");
    // Taken anew after each load, since the object belongs to the scene just built.
    achievements = Achievements::instance.get();
    ASSERT_NE(achievements, nullptr);
    // Set once the scene is up, so the expected language shows only in texts written after this
    // point, such as when the window opens.
    Localization::currentLanguage = language;
  }
  void Open() { Tap("OpenAchievements"); }

  GameObject& Find(const std::string& name) {
    // Includes inactive objects, because the tests also ask about windows that are closed.
    GameObject* object = scene().FindIncludingInactive(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  std::string TextOf(const std::string& name) { return Find(name).GetComponent<Text>()->text; }
  Color ColorOf(const std::string& name) { return Find(name).GetComponent<Text>()->color; }
  Image& Star(int row, int k) {
    return *Find("AchievRow" + std::to_string(row) + "Star" + std::to_string(k)).GetComponent<Image>();
  }
  // A player's tap: the control must be shown.
  void Tap(const std::string& control) {
    GameObject& object = Find(control);
    // A failed ASSERT leaves Tap alone and not the test, which goes on with its next line.
    ASSERT_TRUE(object.activeInHierarchy()) << control << " is not shown";
    Button* button = object.GetComponent<Button>();
    ASSERT_NE(button, nullptr) << control;
    button->Press();
    // One frame passes with the button held down, so the loop sees the press before the release.
    RunFrames(1);
    button->Release();
  }
  bool Shown(const std::string& name) { return Find(name).activeInHierarchy(); }

  LogLines log;
  ContentCatalog content{SUNDOWN_DATA_DIR};
  Achievements* achievements = nullptr;
};

TEST_F(AchievementScreensTest, AFreshPlayersListShowsNothingDoneInEnglishAndFrench) {
  struct Case {
    int language;
    std::string count, threeParts, onePart, firstName;
  };
  const Case cases[] = {
      {0, "Done: 0  of 58", "0  of 3", "0  of 1", "Grease Monkey"},
      {1, "Fait: 0  sur 58", "0  sur 3", "0  sur 1", "Mécano"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("language " + std::to_string(c.language));
    // Loading again gives a closed window for the second language.
    LoadMenu(c.language);
    EXPECT_FALSE(Shown("AchievementsWin"));
    Open();
    EXPECT_TRUE(Shown("AchievementsWin"));
    EXPECT_EQ(TextOf("AchievDone"), c.count);
    EXPECT_EQ(TextOf("AchievRow0Name"), c.firstName);
    EXPECT_EQ(TextOf("AchievRow0Parts"), c.threeParts);
    EXPECT_EQ(TextOf("AchievRow4Parts"), c.onePart);
    EXPECT_EQ(TextOf("TotalAchievs"), "0");
    for (int row = 0; row < 24; ++row) {
      EXPECT_NE(TextOf("AchievRow" + std::to_string(row) + "Name"), "") << row;
    }
    // Single-part rows show one star, three-part rows three.
    EXPECT_FALSE(Star(4, 1).enabled());
    EXPECT_TRUE(Star(0, 2).enabled());
    EXPECT_NE(Star(0, 0).color, kWhite);
  }
}

TEST_F(AchievementScreensTest, EarnedPartsLightTheirStarsAndNamesAndTheProgressIsCapped) {
  // Achievement 22 (objects destroyed; 100, 500, 2000) with two parts earned.
  PlayerPrefs::SetString("DataAchievs", R"({"achKey":[],"achVal":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,0]})");
  PlayerPrefs::SetInt("TotalAchievCount", 2);
  // 250 has passed 100 but not 500, while two parts are stored as earned: the stars must follow
  // the stored parts, not the progress.
  PlayerPrefs::SetInt("Achiev22", 250);
  LoadMenu();
  Open();
  EXPECT_EQ(TextOf("AchievDone"), "Done: 2  of 58");
  EXPECT_EQ(TextOf("AchievRow22Parts"), "2  of 3");
  EXPECT_EQ(Star(22, 0).color, kWhite);
  EXPECT_EQ(Star(22, 1).color, kWhite);
  EXPECT_NE(Star(22, 2).color, kWhite);

  Tap("AchievRow22");
  EXPECT_FALSE(Shown("AchievMain"));
  EXPECT_TRUE(Shown("AchievParts"));
  EXPECT_TRUE(Shown("AchievBack"));
  for (int i = 0; i < 3; ++i) {
    const std::string slot = "OpenDescription" + std::to_string(i);
    EXPECT_TRUE(Shown(slot));
    EXPECT_EQ(TextOf(slot + "Name"), "Demolition Crew");
    EXPECT_EQ(ColorOf(slot + "Name"), i < 2 ? kWhite : kGrey) << slot;
  }
  EXPECT_EQ(TextOf("OpenDescription0Level"), "easy");
  EXPECT_EQ(TextOf("OpenDescription2Points"), "1000");

  // Progress 250 towards 100 reads as done; towards 500 it reads as it is.
  Tap("OpenDescription0");
  EXPECT_FALSE(Shown("AchievParts"));
  EXPECT_TRUE(Shown("AchievDescription"));
  EXPECT_EQ(TextOf("AchievDescProgress"), "Done: 100 of 100");
  EXPECT_EQ(TextOf("AchievDescText"), "Destroy 100 objects.");
  // Back climbs one level at a time: from the description to the parts, and below from the parts
  // to the list.
  Tap("AchievBack");
  EXPECT_TRUE(Shown("AchievParts"));
  EXPECT_FALSE(Shown("AchievDescription"));
  Tap("OpenDescription1");
  EXPECT_EQ(TextOf("AchievDescProgress"), "Done: 250 of 500");
  EXPECT_EQ(TextOf("AchievDescPoints"), "400");

  Tap("AchievBack");
  Tap("AchievBack");
  EXPECT_TRUE(Shown("AchievMain"));
  EXPECT_FALSE(Shown("AchievParts"));
  EXPECT_FALSE(Shown("AchievBack"));
}

TEST_F(AchievementScreensTest, ASinglePartAchievementOpensOneSlotWithTheNormalWord) {
  // Gives progress without an earned part, so the row reads 0 of 1 and the name stays grey while
  // the description reads 1 of 1.
  PlayerPrefs::SetInt("Achiev13", 1);
  LoadMenu(/*language=*/5);
  Open();
  EXPECT_EQ(TextOf("AchievRow13Parts"), "0  z 1");
  Tap("AchievRow13");
  EXPECT_TRUE(Shown("OpenDescription0"));
  EXPECT_FALSE(Shown("OpenDescription1"));
  EXPECT_FALSE(Shown("OpenDescription2"));
  EXPECT_EQ(TextOf("OpenDescription0Name"), "Beczka prochu");
  EXPECT_EQ(TextOf("OpenDescription0Level"), "Normalna");
  EXPECT_EQ(ColorOf("OpenDescription0Name"), kGrey);
  Tap("OpenDescription0");
  EXPECT_EQ(TextOf("AchievDescProgress"), "Gotowe: 1 z 1");
  EXPECT_EQ(TextOf("AchievDescText"), "Wysadź 7 beczek w jednym przejeździe.");
}

TEST_F(AchievementScreensTest, APartEarnedInTheMenuShowsTheNoticeAndTheWindowOpensOnTheList) {
  LoadMenu();
  Open();
  Tap("AchievRow23");
  Tap("OpenDescription0");
  // Closed from the deepest level, so that reopening has a place to forget.
  Tap("CloseAchievements");
  RunFrames(30);
  EXPECT_FALSE(Shown("AchievementsWin"));

  GameObject& notice = Find("AchievEarn");
  EXPECT_FALSE(notice.activeSelf());
  achievements->CheckAchiev(23, 1);
  EXPECT_TRUE(notice.activeSelf());
  EXPECT_EQ(notice.GetComponent<Animation>()->lastPlayed(), "ShowAchievNotice");
  EXPECT_EQ(TextOf("AchievEarnName"), "Zombie Slayer");
  // The notice is still up after 180 frames and gone after 245, which puts its stay at about four
  // seconds at 60 frames a second.
  RunFrames(60 * 3);
  EXPECT_TRUE(notice.activeSelf());
  RunFrames(60 * 1 + 5);
  EXPECT_FALSE(notice.activeSelf());

  // Reopened: the list, not the description it was closed on, with the new part.
  Open();
  EXPECT_TRUE(Shown("AchievMain"));
  EXPECT_FALSE(Shown("AchievDescription"));
  EXPECT_FALSE(Shown("AchievBack"));
  EXPECT_EQ(TextOf("AchievDone"), "Done: 1  of 58");
  EXPECT_EQ(TextOf("AchievRow23Parts"), "1  of 3");
  EXPECT_EQ(TextOf("TotalAchievs"), "50");
}

}  // namespace
