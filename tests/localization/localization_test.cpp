/*
 * A component picks a language index from the system's locale when it is created, and the tests
 * follow that choice until the matching locale is selected in LocalizationService. A stored
 * "Language" key stops the choice, and so does an instance that is already alive. The index, the
 * instance, the service, the preferences and the environment variables are all shared by the whole
 * process, so the fixture clears them around each case. Cases set LANG first and create the
 * component afterwards, because the environment is read at creation.
 */
#include <gtest/gtest.h>

#include <string>

#include "localization/LocaleEnvironment.h"
#include "support/LogLines.h"
#include "menu/Localization.h"
#include "platform/text/LocalizationService.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "support/LoopFixture.h"

namespace {

// No index the table gives: a case that leaves it untouched cannot pass by luck.
constexpr int kUntouched = 99;

class LocalizationTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    LocalizationService::Get().Reset();
    PlayerPrefs::DeleteKey("Language");
    Localization::currentLanguage = 0;
  }
  void TearDown() override {
    LoopFixture::TearDown();
    LocalizationService::Get().Reset();
    PlayerPrefs::DeleteKey("Language");
    Localization::currentLanguage = 0;
  }

  // Awakens a Localization in a scene of its own, as a scene load does.
  static int IndexChosenAtCreation() {
    Localization::currentLanguage = kUntouched;
    // The scene ends with this call and takes its component along, so the next call again creates
    // the first live instance. If it stayed alive, only the first row of a table of cases would
    // choose an index.
    Scene menu("Menu", 1);
    menu.CreateObject("Managers").AddComponent<Localization>();
    return Localization::currentLanguage;
  }

  static Scene& WithLocalization(Scene& scene) {
    scene.CreateObject("Managers").AddComponent<Localization>();
    return scene;
  }

  // Built before SetUp, so the machine's own locale variables are already gone when a case sets
  // its own.
  LocaleEnvironment env;
  LogLines log;
};

// A null pointer leaves the variable unset, which is not the same as setting it to an empty
// string.
struct SystemCase {
  const char* lcAll;
  const char* lang;
  int expected;
};

TEST_F(LocalizationTest, SystemLanguageChoosesTheIndex) {
  // The region makes no difference in these rows: pt_BR and pt_PT both give 6. Ukrainian and
  // Belarusian share index 7 with Russian.
  const SystemCase cases[] = {
      {nullptr, "en_GB.UTF-8", 0}, {nullptr, "fr_CA.UTF-8", 1}, {nullptr, "de_AT.UTF-8", 2},
      {nullptr, "it_IT.UTF-8", 3}, {nullptr, "ja_JP.UTF-8", 4}, {nullptr, "pl_PL.UTF-8", 5},
      {nullptr, "pt_BR.UTF-8", 6}, {nullptr, "pt_PT", 6},       {nullptr, "ru_RU.UTF-8", 7},
      {nullptr, "uk_UA.UTF-8", 7}, {nullptr, "be_BY.UTF-8", 7}, {nullptr, "es_MX.UTF-8", 8},
      // Languages without texts of their own read English.
      {nullptr, "zh_CN.UTF-8", 0}, {nullptr, "ko_KR.UTF-8", 0}, {nullptr, "nl_NL.UTF-8", 0},
      {nullptr, "C", 0},           {nullptr, nullptr, 0},
      // LC_ALL beats LANG, even when it names no language; an empty one is skipped.
      {"uk_UA.UTF-8", "de_DE.UTF-8", 7}, {"C", "ru_RU.UTF-8", 0}, {"", "es_ES.UTF-8", 8},
  };
  for (const auto& testCase : cases) {
    // Both variables are written in every round, null included, so no row inherits a value from
    // the one before.
    LocaleEnvironment::Set("LC_ALL", testCase.lcAll);
    LocaleEnvironment::Set("LANG", testCase.lang);
    EXPECT_EQ(IndexChosenAtCreation(), testCase.expected)
        << "LC_ALL=" << (testCase.lcAll ? testCase.lcAll : "(unset)") << " LANG=" << (testCase.lang ? testCase.lang : "(unset)");
  }
}

TEST_F(LocalizationTest, StoredLanguageKeyKeepsTheIndex) {
  LocaleEnvironment::Set("LANG", "ru_RU.UTF-8");
  PlayerPrefs::SetInt("Language", 2);  // only its presence counts, not its value
  // Neither the stored 2 nor the 7 that Russian would give is taken: the index stays at 99.
  EXPECT_EQ(IndexChosenAtCreation(), kUntouched);
  PlayerPrefs::DeleteKey("Language");
  EXPECT_EQ(IndexChosenAtCreation(), 7);
}

TEST_F(LocalizationTest, FirstLiveInstanceWins) {
  LocaleEnvironment::Set("LANG", "de_DE.UTF-8");
  Scene& menu = Load("Menu", [](Scene& s) { WithLocalization(s); });
  Localization* first = menu.Find("Managers")->GetComponent<Localization>();
  ASSERT_EQ(Localization::instance.get(), first);
  EXPECT_EQ(Localization::currentLanguage, 2);

  LocaleEnvironment::Set("LANG", "fr_FR.UTF-8");
  // French would give 1, but the first instance is still alive, so the index stays at 2 for
  // German.
  menu.CreateObject("Second").AddComponent<Localization>();
  EXPECT_EQ(Localization::instance.get(), first);
  EXPECT_EQ(Localization::currentLanguage, 2);
}

TEST_F(LocalizationTest, DestroyedInstanceReadsEmptyAndTheNextSceneChoosesAgain) {
  LocaleEnvironment::Set("LANG", "de_DE.UTF-8");
  {
    // The inner block destroys the scene, and its component with it, before the check that
    // follows.
    Scene old("Menu", 1);
    WithLocalization(old);
    EXPECT_TRUE(Localization::instance);
  }
  EXPECT_FALSE(Localization::instance);

  Load("Menu", [](Scene& s) { WithLocalization(s); });
  EXPECT_EQ(Localization::currentLanguage, 2);
  LocaleEnvironment::Set("LANG", "fr_FR.UTF-8");
  // Loading Map1 replaces the menu and its instance, so the new component takes over and chooses
  // again: French, index 1.
  Scene& map = Load("Map1", [](Scene& s) { WithLocalization(s); });
  EXPECT_EQ(Localization::instance.get(), map.Find("Managers")->GetComponent<Localization>());
  EXPECT_EQ(Localization::currentLanguage, 1);
}

TEST_F(LocalizationTest, SetLanguageSelectsTheLocaleOnceTheServiceIsReady) {
  LocaleEnvironment::Set("LANG", "ru_RU.UTF-8");
  LocalizationService& service = LocalizationService::Get();
  Load("Menu", [](Scene& s) { WithLocalization(s); });  // SetLanguage started in the last of these frames
  EXPECT_FALSE(service.IsInitialized());
  // The index is chosen by now, but no locale is selected before the service has finished its
  // initialization.
  EXPECT_EQ(service.SelectedLocale(), "");

  // This frame completes the initialization, and the waiting SetLanguage goes on to select "ru"
  // for index 7.
  RunFrames(1);
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.SelectedLocale(), "ru");

  // A later scene finds the service ready and switches to its own choice.
  LocaleEnvironment::Set("LANG", "es_ES.UTF-8");
  Load("Map1", [](Scene& s) { WithLocalization(s); });
  RunFrames(1);
  EXPECT_EQ(service.SelectedLocale(), "es");
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
}

}  // namespace
