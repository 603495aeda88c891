#include <gtest/gtest.h>

#include <stdlib.h>

#include "GameSession.h"
#include "menu/Menu.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "rating/Championship.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// The championship windows of the real menu scene, opened by the menu's operations.
class MenuChampionshipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No server, whatever the build or the shell says: every load fails at once.
    ::setenv("SUNDOWN_RATING_URL", "", 1);
    GameOptions options;
    options.storePath = dir.path() / "prefs.sqlite";
    options.language = "en";
    session = std::make_unique<GameSession>(options);
  }
  void TearDown() override { session.reset(); }

  void EnterMenu() {
    session->Boot();
    for (int i = 0; i < 600 && !(SceneManager::ActiveSceneName() == "Menu" && SceneManager::GetActiveScene().started()); ++i) {
      session->RunFrame(1.0f / 60.0f);
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Menu");
    session->RunFrame(1.0f / 60.0f);
  }
  GameObject* Find(const char* name) { return SceneManager::GetActiveScene().FindIncludingInactive(name); }

  LogLines log;
  TempDir dir{"sundown-menu-champ"};
  std::unique_ptr<GameSession> session;
};

TEST_F(MenuChampionshipTest, TheProfileWindowShowsFlagIOnButtonI) {
  EnterMenu();
  Menu* menu = Menu::instance.get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->championship);
  menu->CreateProfile(true);
  EXPECT_TRUE(Find("ProfileWin")->activeSelf());
  const auto images = Find("FlagCountry")->GetComponentsInChildren<Image>(true);
  const auto& flags = menu->championship->collectionFlag;
  ASSERT_GE(flags.size(), 30u);
  ASSERT_EQ(images.size(), flags.size());
  for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->sprite, flags[i]) << i;
  // Button i selects flag i.
  EXPECT_TRUE(Find("SelectFlag7")->GetComponent<Image>() == images[7]);
  menu->CreateProfile(false);
  EXPECT_FALSE(Find("ProfileWin")->activeSelf());
}

TEST_F(MenuChampionshipTest, OpeningShowsThePanelForTheProfileAndLoadsTheTable) {
  EnterMenu();
  Menu* menu = Menu::instance.get();
  menu->OpenChamp(true);
  session->RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(Find("ChampWin")->activeSelf());
  EXPECT_TRUE(Find("CreateInfo")->activeSelf());
  EXPECT_FALSE(Find("PlayerRatingInfo")->activeSelf());
  bool askedToCreate = false;
  bool loaded = false;  // with no server set, the load fails at once and says so
  for (const auto& line : log.lines) {
    askedToCreate |= line.text == "Create profile";
    loaded |= line.text.rfind("Ошибка: ", 0) == 0;
  }
  EXPECT_TRUE(askedToCreate);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(Find("ErrorWin")->activeSelf());
  menu->championship->OpenConnectionErrorWin(false);
  menu->OpenChamp(false);
  for (int i = 0; i < 60; ++i) session->RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(Find("ChampWin")->activeSelf());

  PlayerPrefs::SetString(PrefKeys::kProfile, PrefKeys::kYes);
  menu->OpenChamp(true);
  EXPECT_TRUE(Find("PlayerRatingInfo")->activeSelf());
}

}  // namespace
