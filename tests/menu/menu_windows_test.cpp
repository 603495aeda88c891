// The menu's start-up and its windows in the shipped scene: the privacy policy on
// a first start, the one-time rate prompt, the blockers around a window, the back
// key, the upgrade window's part clip and the progress reset.
#include "garage/Upgrade.h"
#include "menu/MenuRig.h"
#include "platform/scene/GameEvents.h"

namespace {

// Plays through the shipped menu by tapping controls by name and checking what is then shown,
// stored or played. EnterMenu takes a callback that prepares the store before the menu starts, and
// ReenterMenu starts the menu again on what the first visit left there. Closing a window works in
// two stages: the button lock goes at once, while the window and its backdrop are switched off
// after a fade, which is why the tests run half a second before they check that these are gone.
class MenuWindowsTest : public MenuRig {};

TEST_F(MenuWindowsTest, FirstStartAsksForThePrivacyPolicyOnceAndLocksTheMenuUntilAccepted) {
  // Nothing is prepared, so the store holds no answer to the policy yet.
  EnterMenu();
  EXPECT_TRUE(Shown("PrivacyWin"));
  EXPECT_TRUE(Shown("LockButtons"));
  EXPECT_TRUE(Shown("LockWin"));
  EXPECT_FALSE(Shown("TopBut"));
  Tap("AcceptPP");
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kPP), "Accept");
  EXPECT_FALSE(Shown("LockButtons"));
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown("PrivacyWin"));
  EXPECT_FALSE(Shown("LockWin"));
  EXPECT_TRUE(Shown("OpenSettings"));
  EXPECT_TRUE(Shown("OpenShop"));
  // The same store again: now the saved "Accept" keeps the policy away.
  ReenterMenu();
  EXPECT_FALSE(Shown("PrivacyWin"));
  EXPECT_TRUE(Shown("TopBut"));
}

TEST_F(MenuWindowsTest, TheRatePromptAppearsOnceWhenTheRecordPassesEightThousand) {
  struct Case {
    int record;
    bool shown;
  };
  // One case on each side of the limit: exactly 8000 is not enough.
  for (const Case c : {Case{8000, false}, Case{8001, true}}) {
    SCOPED_TRACE(c.record);
    EnterMenu([&] {
      AcceptedPolicy();
      // The prompt leaves a 1 under this key when it appears, so each case starts without it.
      PlayerPrefs::DeleteKey(PrefKeys::kOrder);
      PlayerPrefs::SetInt(PrefKeys::kRecordDistance, c.record);
    });
    EXPECT_EQ(Shown("OrderWin"), c.shown);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kOrder), c.shown ? 1 : 0);
    ReenterMenu();
    // Two different reasons: the first case is still at the limit, the second is held back by the
    // stored 1.
    EXPECT_FALSE(Shown("OrderWin"));
    session_.reset();
  }
}

TEST_F(MenuWindowsTest, ThePromptsStarsFillUpToTheOneTappedAndOfferTheStorePage) {
  EnterMenu([] {
    AcceptedPolicy();
    // Above 8000, so the prompt opens by itself and needs no tap.
    PlayerPrefs::SetInt(PrefKeys::kRecordDistance, 9000);
  });
  EXPECT_FALSE(Shown("OrderButtons"));
  Tap("GetStar3");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ActiveSelf("OrderStarFill" + std::to_string(k)), k <= 3) << k;
  EXPECT_TRUE(Shown("OrderButtons"));
  std::vector<std::string> opened;
  GameEvents::SetListener([&](const std::string& kind, const GameEvents::Fields& fields) {
    if (kind == "openUrl") opened.push_back(std::get<std::string>(fields[0].second));
  });
  Tap("OpenMarket");
  // Removed before the ASSERT can leave the test, because the listener writes to a local vector.
  GameEvents::SetListener({});
  ASSERT_EQ(opened.size(), 1u);
  // Looks for the application's id alone, as the address in front of it can be replaced through
  // the environment.
  EXPECT_NE(opened[0].find("run.sundown.game"), std::string::npos) << opened[0];
}

TEST_F(MenuWindowsTest, EveryMenuStartResetsTheMoneyDoublingAndShowsTheMoney) {
  EnterMenu([] {
    AcceptedPolicy();
    // A doubling left by an earlier session, which the start must overwrite with 1.
    PlayerPrefs::SetInt(PrefKeys::kX2Money, 2);
    PlayerPrefs::SetInt(PrefKeys::kMoney, 480);
    PlayerPrefs::SetInt(PrefKeys::kIndexCar, 3);
  });
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 1);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Label("X2Money").color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(Label("MenuMoney").text, "$ 480");
  EXPECT_EQ(Label("RewMoney").text, "192");
}

TEST_F(MenuWindowsTest, AWindowLocksTheMenuAndHidesTheSideButtonsUntilItCloses) {
  EnterMenu([] { AcceptedPolicy(); });
  Tap("OpenShop");
  EXPECT_TRUE(menu().isShop);
  EXPECT_TRUE(Shown("ShopWin"));
  EXPECT_TRUE(Shown("LockButtons"));
  EXPECT_EQ(Clips("LockWin").lastPlayed(), "Lock");
  EXPECT_EQ(Clips("TopBut").lastPlayed(), "HideBut");
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown("OpenSettings"));
  Tap("CloseShop");
  EXPECT_FALSE(menu().isShop);
  EXPECT_FALSE(Shown("LockButtons"));
  EXPECT_EQ(Clips("ShopWin").lastPlayed(), "HideWin");
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown("ShopWin"));
  EXPECT_FALSE(Shown("LockWin"));
  EXPECT_TRUE(Shown("OpenSettings"));
}

TEST_F(MenuWindowsTest, AWindowOpenedAgainWhileItFadesOutStaysOpen) {
  EnterMenu([] { AcceptedPolicy(); });
  Tap("OpenSettings");
  Tap("CloseSettings");
  RunSeconds(0.1f);
  // The close a tenth of a second earlier still has its switch-off pending. Opening must cancel
  // that, or the window would vanish during the half second below.
  menu().OpenSettings(true);
  RunSeconds(0.5f);
  EXPECT_TRUE(Shown("SettingsWin"));
  EXPECT_TRUE(Shown("LockWin"));
}

TEST_F(MenuWindowsTest, TheBackKeyQuitsAtOnceWithoutTheExitWindow) {
  EnterMenu([] { AcceptedPolicy(); });
  Tap("OpenShop");
  // Pressed without a release: the key acts on the way down, and it quits even though the shop is
  // open instead of closing the shop first.
  Object("Back").GetComponent<Button>()->Press();
  EXPECT_TRUE(FrameLoop::Get().quitRequested());
  EXPECT_FALSE(Shown("ExitWin"));
}

TEST_F(MenuWindowsTest, TheExitWindowAsksFirstAndNoLeavesTheGameRunning) {
  EnterMenu([] { AcceptedPolicy(); });
  Tap("OpenExitWin");
  EXPECT_TRUE(Shown("ExitWin"));
  Tap("CloseExitWin");
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown("ExitWin"));
  EXPECT_FALSE(FrameLoop::Get().quitRequested());
  Tap("OpenExitWin");
  Tap("Exit");
  EXPECT_TRUE(FrameLoop::Get().quitRequested());
}

TEST_F(MenuWindowsTest, ClosingTheUpgradeWindowShowsTheNewPartOnTheCarOnce) {
  EnterMenu([] {
    AcceptedPolicy();
    PlayerPrefs::SetInt(PrefKeys::kMoney, 5000);
  });
  ASSERT_TRUE(SnapScrolling::instance);
  const auto& cars = SnapScrolling::instance->instCars;
  ASSERT_GE(cars.size(), 3u);
  // Clips lie three to a car, at car * 3 + part: part 0 of car 2 is clip 6, and three cars need
  // nine.
  ASSERT_GE(menu().ac.size(), 9u);
  SnapScrolling::selectedCarID = 2;
  Tap("OpenUpgrade");
  EXPECT_TRUE(Shown("UpgradeWin"));
  Tap("UpgradeDone2");  // the tyres of car 2
  // The part bought is remembered here until the window closes, which is when its clip plays.
  ASSERT_EQ(menu().curComponentUp, 0);
  Tap("CloseUpgrade");
  Animation& car2 = *cars[2]->GetComponent<Animation>();
  EXPECT_EQ(car2.playCount(menu().ac[6]), 1);
  // Parts count from 0 to 2, so 3 means that no part is waiting to be shown.
  EXPECT_EQ(menu().curComponentUp, 3);
  // Opened and closed with nothing bought: the count must stay at 1.
  menu().OpenUpgrade(true);
  menu().OpenUpgrade(false);
  EXPECT_EQ(car2.playCount(menu().ac[6]), 1);
  // Clip 0 is the same part on car 0; it would play if the selected car were left out of the
  // choice.
  EXPECT_EQ(cars[0]->GetComponent<Animation>()->playCount(menu().ac[0]), 0);
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown("UpgradeWin"));
  EXPECT_FALSE(Shown("UpWin"));
}

TEST_F(MenuWindowsTest, ClearingProgressStartsTheMenuAsOnAFirstStartAndWritesNothingOld) {
  EnterMenu([] {
    AcceptedPolicy();
    StoreUnlocked(5);
    PlayerPrefs::SetInt(PrefKeys::kMoney, 900);
    PlayerPrefs::SetInt(PrefKeys::kCurrentMap, 2);
  });
  EXPECT_EQ(Label("MenuMoney").text, "$ 900");
  Tap("OpenSettings");
  Tap("OpenClearWin");
  Tap("ClearProgress");
  // Lets the restarted menu come up before it is inspected.
  RunFrames(2);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_TRUE(Shown("PrivacyWin"));
  EXPECT_EQ(Label("MenuMoney").text, "$ 0");
  EXPECT_EQ(Label("StartMapStage").text, "1-1");
  // Absent, not just reset: the restart must not write the old stage record back.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kDataStage));
  // A purchase after the reset spends from nothing: the old money does not come back.
  if (Resources::instance) Resources::instance->ChangeMoney(10);
  // ChangeMoney adds to the balance in memory and stores the sum, so 910 here would mean that only
  // the store had been emptied.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 10);
}

TEST_F(MenuWindowsTest, TheLanguageChosenInTheSettingsSwitchesTheTextsAndStaysForTheNextStart) {
  EnterMenu([] { AcceptedPolicy(); });
  Tap("OpenSettings");
  Tap("SelectLanguage3");
  EXPECT_EQ(Localization::currentLanguage, 3);
  // The store keeps a language code, while the running program works with the index, 3.
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kLanguageChoice), "it");
  EXPECT_EQ(Label("GetSound").text, "Audio: on");
  EXPECT_EQ(Label("LanguageTitle").text, "Lingua");
  // This label belongs to stage selection, so the switch has to reach texts outside the settings
  // window too.
  EXPECT_EQ(Label("RecordTime1").text, "Volta: --/--/--");
  EXPECT_EQ(Tint("SelectLanguage3"), (Color{1.0f, 0.8f, 0.3f, 1.0f}));
  // A new run of the program starts from index 0 and the system's English.
  Localization::currentLanguage = 0;
  ReenterMenu();
  // With the index set to 0 just before, 3 can only come from the stored "it".
  EXPECT_EQ(Localization::currentLanguage, 3);
}

TEST_F(MenuWindowsTest, AStoredLanguageTheGameDoesNotKnowFallsBackToTheSystemLanguage) {
  EnterMenu([] {
    AcceptedPolicy();
    PlayerPrefs::SetString(PrefKeys::kLanguageChoice, "xx");
  });
  EXPECT_EQ(Localization::currentLanguage, 0);
  bool named = false;
  // Other warnings may be logged as well; one line that names the rejected code in quotes is
  // enough.
  for (const std::string& line : log_.At(Log::Level::Warning)) named = named || line.find("\"xx\"") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
