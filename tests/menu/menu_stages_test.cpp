// Map and stage selection in the shipped menu scene: what a player sees on a fresh
// install, after finishing stages, on the single-stage map and on the last map.
#include "menu/MenuRig.h"
#include "persistence/MapRoster.h"
#include "persistence/RecordSizes.h"

namespace {

constexpr Color kWhiteTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGreyTint{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kUnlockedLabel{0.8f, 0.8f, 0.8f, 1.0f};
constexpr Color kLockedLabel{0.8f, 0.1f, 0.1f, 1.0f};

class MenuStagesTest : public MenuRig {
 protected:
  void OpenStageWindow() {
    Tap("OpenStageWin");
    RunSeconds(0.5f);
    ASSERT_TRUE(Shown("StageWin"));
  }
  int StarsShown() {
    int shown = 0;
    for (int k = 0; k < MapRoster::kStages; ++k) shown += ActiveSelf("Star" + std::to_string(k)) ? 1 : 0;
    return shown;
  }
};

TEST_F(MenuStagesTest, FreshInstallShowsTheFirstStagePlayableAndEverythingElseLocked) {
  EnterMenu([] { AcceptedPolicy(); });
  EXPECT_EQ(Label("StartMapStage").text, "1-1");
  OpenStageWindow();
  EXPECT_FALSE(Shown("MainPanel"));
  EXPECT_EQ(Label("CurMapStage").text, "1-1");
  EXPECT_EQ(Label("CurMapStage").color, kUnlockedLabel);
  EXPECT_FALSE(ActiveSelf("MapLockIcon1"));
  for (int map = 2; map <= 6; ++map) EXPECT_TRUE(ActiveSelf("MapLockIcon" + std::to_string(map))) << map;
  EXPECT_EQ(StarsShown(), 0);
  EXPECT_EQ(Label("RecordTime1").text, "Time: --/--/--");
  EXPECT_EQ(Label("TimePoints1").text, "0");
  EXPECT_EQ(Tint("SelectStage1"), kWhiteTint);
  EXPECT_EQ(Tint("SelectStage2"), kGreyTint);
}

TEST_F(MenuStagesTest, MapFiveForcesStageOneAndKeepsItsOtherSlotsDisabledUntilAnotherMap) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(14);  // up to and including the single stage of map 5
    PlayerPrefs::SetInt(PrefKeys::kCurrentStage, 3);
  });
  OpenStageWindow();
  Tap("SelectMap5");
  EXPECT_EQ(Menu::curStage, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentStage), 1);
  EXPECT_EQ(Label("CurMapStage").text, "5-1");
  EXPECT_TRUE(ActiveSelf("StageLighter1"));
  EXPECT_FALSE(ActiveSelf("StageLighter3"));
  for (const char* slot : {"SelectStage2", "SelectStage3"}) {
    EXPECT_FALSE(Object(slot).GetComponent<Button>()->interactable) << slot;
    EXPECT_FALSE(Object(slot).transform().GetChild(0)->gameObject().activeSelf()) << slot;
    EXPECT_EQ(Tint(slot), kGreyTint) << slot;
  }
  // Selecting its stage again keeps the slots off; another map gives them back.
  Tap("SelectStage1");
  EXPECT_FALSE(Object("SelectStage2").GetComponent<Button>()->interactable);
  Tap("SelectMap1");
  for (const char* slot : {"SelectStage2", "SelectStage3"}) {
    EXPECT_TRUE(Object(slot).GetComponent<Button>()->interactable) << slot;
    EXPECT_TRUE(Object(slot).transform().GetChild(0)->gameObject().activeSelf()) << slot;
    EXPECT_EQ(Tint(slot), kWhiteTint) << slot;
  }
}

TEST_F(MenuStagesTest, TheWindowOpensOnTheStoredSelectionAlone) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(8);
    PlayerPrefs::SetInt(PrefKeys::kCurrentMap, 2);
    PlayerPrefs::SetInt(PrefKeys::kCurrentStage, 3);
  });
  EXPECT_EQ(Label("StartMapStage").text, "2-3");
  OpenStageWindow();
  EXPECT_EQ(Label("CurMapStage").text, "2-3");
  for (int map = 1; map <= 6; ++map) {
    EXPECT_EQ(ActiveSelf("MapPicture" + std::to_string(map)), map == 2) << map;
    EXPECT_EQ(ActiveSelf("MapInfo" + std::to_string(map)), map == 2) << map;
  }
  for (int stage = 1; stage <= 3; ++stage) EXPECT_EQ(ActiveSelf("StageLighter" + std::to_string(stage)), stage == 3);
}

TEST_F(MenuStagesTest, LinearIndicesTurnIntoMapAndStage) {
  EnterMenu([] { AcceptedPolicy(); });
  struct Case {
    int index, map, stage;
  };
  const Case cases[] = {{0, 1, 1}, {2, 1, 3}, {3, 2, 1}, {11, 4, 3}, {12, 5, 1}, {13, 6, 1}, {14, 6, 2}, {15, 6, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(menu().ConvertMap(c.index), c.map);
    EXPECT_EQ(menu().ConvertStage(c.index), c.stage);
    EXPECT_EQ(Menu::curMap, c.map);
    EXPECT_EQ(Menu::curStage, c.stage);
    EXPECT_EQ(Menu::RoadIndex(c.map, c.stage), c.index);
  }
  // Past the last stage of the game: the stage stays.
  Menu::curStage = 2;
  EXPECT_EQ(menu().ConvertStage(MapRoster::kStages), 2);
  EXPECT_EQ(Menu::curStage, 2);
}

TEST_F(MenuStagesTest, TheLastMapReadsItsBestTimesUnderNumbersFifteenToSeventeen) {
  EnterMenu([] {
    AcceptedPolicy();
    for (int stage = 1; stage <= 3; ++stage) {
      PlayerPrefs::SetString(PrefKeys::TimeRecord(14 + stage), "0" + std::to_string(stage) + ":10.50");
      PlayerPrefs::SetInt(PrefKeys::AchTime(14 + stage), 1000 + stage);
    }
    // Keys 13 and 14 belong to nobody; a stray value there must not show.
    PlayerPrefs::SetString(PrefKeys::TimeRecord(13), "99:99.99");
  });
  OpenStageWindow();
  Tap("SelectMap6");
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    Tap("SelectStage" + std::to_string(stage));
    EXPECT_EQ(Label("RecordTime6").text, "Time: 0" + std::to_string(stage) + ":10.50");
    EXPECT_EQ(Label("TimePoints6").text, std::to_string(1000 + stage));
  }
  // A locked selection is shown red, and the window will not close on it.
  EXPECT_EQ(Label("CurMapStage").color, kLockedLabel);
  Tap("CloseStageWin");
  RunSeconds(0.5f);
  EXPECT_TRUE(Shown("StageWin"));
  Tap("SelectMap1");
  Tap("SelectStage1");
  Tap("CloseStageWin");
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown("StageWin"));
  EXPECT_TRUE(Shown("MainPanel"));
  EXPECT_EQ(Label("StartMapStage").text, "1-1");
}

TEST_F(MenuStagesTest, ANewlyUnlockedStageOpensTheWindowPopsItsStarAndIsSelected) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(2);  // the run that just ended finished stage 1-1
    PlayerPrefs::SetInt(PrefKeys::kCurrentMap, 1);
    PlayerPrefs::SetInt(PrefKeys::kCurrentStage, 1);
    SaveLoadManager::nextStage = true;
  });
  EXPECT_TRUE(Shown("StageWin"));
  EXPECT_EQ(Label("CurMapStage").text, "1-2");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentStage), 2);
  EXPECT_FALSE(SaveLoadManager::nextStage);
  EXPECT_TRUE(ActiveSelf("Star0"));
  // The side buttons were not asked to hide for this window.
  EXPECT_EQ(Clips("TopBut").playCount("HideBut"), 0);
  // The star of the stage just finished pops one second later, once.
  RunSeconds(0.9f);
  EXPECT_EQ(Clips("Star0").playCount("StarPop"), 0);
  RunSeconds(0.2f);
  EXPECT_EQ(Clips("Star0").playCount("StarPop"), 1);
  // Closing shows the side buttons and the new selection on the main panel.
  Tap("CloseStageWin");
  EXPECT_EQ(Clips("TopBut").playCount("ShowBut"), 1);
  EXPECT_EQ(Label("StartMapStage").text, "1-2");
}

TEST_F(MenuStagesTest, WithEveryStageFinishedTheMenuStartsOverAtTheFirstStageWithoutAPop) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(RecordSizes::kRoad);
    PlayerPrefs::SetInt(PrefKeys::kCurrentMap, 4);
    SaveLoadManager::nextStage = true;
  });
  EXPECT_EQ(Label("CurMapStage").text, "1-1");
  RunSeconds(1.5f);
  EXPECT_EQ(StarsShown(), MapRoster::kStages);
  for (int k = 0; k < MapRoster::kStages; ++k) EXPECT_EQ(Clips("Star" + std::to_string(k)).playCount("StarPop"), 0) << k;
}

TEST_F(MenuStagesTest, FinishingAStageAgainOpensNothingByItself) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(3);
  });
  EXPECT_FALSE(Shown("StageWin"));
  EXPECT_TRUE(Shown("MainPanel"));
  OpenStageWindow();
  RunSeconds(1.5f);
  EXPECT_EQ(StarsShown(), 2);
  EXPECT_EQ(Clips("Star1").playCount("StarPop"), 0);
}

// A locked stage left selected by the last session (the window cannot close over
// it, but the game can be quit): "Race!" stays off until an unlocked stage is chosen.
TEST_F(MenuStagesTest, TheRaceButtonCanBePressedExactlyWhileTheSelectedStageIsUnlocked) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(4);  // map 1 and the first stage of map 2
    PlayerPrefs::SetInt(PrefKeys::kCurrentMap, 2);
    PlayerPrefs::SetInt(PrefKeys::kCurrentStage, 3);
  });
  OpenStageWindow();
  Button& race = *Object("LoadGame").GetComponent<Button>();
  EXPECT_FALSE(race.interactable);
  // Pressed anyway, the way a finger would: nothing starts.
  race.Press();
  race.Release();
  RunSeconds(1.0f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_FALSE(Shown("LoadingIcon"));

  const struct {
    const char* control;
    const char* label;
    bool pressable;
  } steps[] = {
      {"SelectStage1", "2-1", true},   // the unlocked stage of the same map
      {"SelectStage2", "2-2", false},  // the next one is still locked
      {"SelectMap1", "1-2", true},     // another map keeps the stage number
      {"SelectMap5", "5-1", false},    // a locked map with a single stage
      {"SelectMap1", "1-1", true},
      {"SelectMap6", "6-1", false},
  };
  for (const auto& step : steps) {
    Tap(step.control);
    EXPECT_EQ(Label("CurMapStage").text, step.label) << step.control;
    EXPECT_EQ(race.interactable, step.pressable) << step.control;
    EXPECT_EQ(Label("CurMapStage").color, step.pressable ? kUnlockedLabel : kLockedLabel) << step.control;
  }
}

TEST_F(MenuStagesTest, LoadGameLoadsTheSelectedMapsScene) {
  EnterMenu([] { AcceptedPolicy(); });
  OpenStageWindow();
  Tap("LoadGame");
  EXPECT_TRUE(Shown("StartLock"));
  RunSeconds(0.45f);
  EXPECT_FALSE(Shown("LoadingIcon"));
  RunSeconds(0.1f);
  EXPECT_TRUE(Shown("LoadingIcon"));
  RunSeconds(0.3f);
  EXPECT_EQ(SceneManager::ActiveBuildIndex(), 2);
}

}  // namespace
