/*
 * Checks how the player's language is found. ParseSystemLanguage turns a locale name into a
 * language, and GetSystemLanguage applies it to an override first and to the locale variables
 * after that. The tests that touch the environment create a LocaleEnvironment before setting
 * variables, and each builds on the state its earlier lines left.
 */
#include <gtest/gtest.h>

#include "localization/LocaleEnvironment.h"
#include "support/LogLines.h"
#include "platform/system/SystemLanguage.h"

namespace {

struct ParseCase {
  const char* localeName;
  SystemLanguage expected;
};

TEST(SystemLanguage, ReadsTheLanguageOfEveryLocaleForm) {
  // Letter case and whatever follows the language code make no difference, but the code must match
  // whole: "rus" is not read as "ru".
  const ParseCase cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},   {"pt_BR", SystemLanguage::Portuguese},
      {"de", SystemLanguage::German},             {"uk_UA.utf8@euro", SystemLanguage::Ukrainian},
      {"be_BY@latin", SystemLanguage::Belarusian}, {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"zh-Hant-TW", SystemLanguage::Chinese},    {"ko_KR.UTF-8", SystemLanguage::Korean},
      {"EN_us", SystemLanguage::English},         {"es.UTF-8", SystemLanguage::Spanish},
      {"C", SystemLanguage::Unknown},             {"POSIX", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},       {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},         {"rus", SystemLanguage::Unknown},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(ParseSystemLanguage(testCase.localeName), testCase.expected) << '"' << testCase.localeName << '"';
  }
}

TEST(SystemLanguage, LcMessagesComesBetweenLcAllAndLang) {
  LocaleEnvironment env;
  LocaleEnvironment::Set("LANG", "fr_FR.UTF-8");
  LocaleEnvironment::Set("LC_MESSAGES", "it_IT.UTF-8");
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Italian);
  // An empty variable counts as not set, so the search moves on to LANG instead of stopping at
  // Unknown.
  LocaleEnvironment::Set("LC_MESSAGES", "");
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);
  LocaleEnvironment::Set("LANG", nullptr);
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Unknown);
}

TEST(SystemLanguage, OverrideBeatsTheEnvironmentUntilCleared) {
  LocaleEnvironment env;
  LocaleEnvironment::Set("LC_ALL", "fr_FR.UTF-8");
  SetSystemLanguageOverride("uk_UA.UTF-8");
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Ukrainian);
  SetSystemLanguageOverride("C");  // a deliberate "no language", not the system's
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Unknown);
  // Only the empty string clears the override. If "C" cleared it too, the check above would have
  // seen French from LC_ALL.
  SetSystemLanguageOverride("");
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);
}

TEST(SystemLanguage, UnreadableOverrideIsReported) {
  LocaleEnvironment env;
  LogLines log;
  SetSystemLanguageOverride("russian");
  SetSystemLanguageOverride("C.UTF-8");
  SetSystemLanguageOverride("ko");
  const auto warnings = log.At(Log::Level::Warning);
  // Three overrides, one warning: "C.UTF-8" also yields Unknown, but it is a readable way of
  // naming no language.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"russian\""), std::string::npos) << warnings[0];
}

}  // namespace
