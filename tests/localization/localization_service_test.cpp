/*
 * The service that turns keys into translated texts is tested on the shipped tables, on missing
 * and damaged ones, on its initialization over frames and on its listeners. It is a single object
 * for the whole process, so the fixture resets it around each case, and a reset with a path makes
 * it read that folder instead. The cases about bad data write a complete folder, spoil one file,
 * select a locale and check both the text and the log. The number of log lines matters as much as
 * the text, since one fault should not be reported at every lookup.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "common/LocalizedText.h"
#include "support/LogLines.h"
#include "localization/StringsFolder.h"
#include "platform/data/DataPaths.h"
#include "platform/text/LocalizationService.h"
#include "support/LoopFixture.h"

namespace {

class LocalizationServiceTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    LocalizationService::Get().Reset();
  }
  void TearDown() override {
    LoopFixture::TearDown();
    // A StringsFolder made in a case is deleted when the case's body ends. Without this reset the
    // service would still be set to a folder that is gone.
    LocalizationService::Get().Reset();
  }

  LocalizationService& service() { return LocalizationService::Get(); }
  // Built before SetUp runs, so it also hears what the first reset logs.
  LogLines log;
};

// data/strings/locales.json and the game's list of languages name the same codes in
// the same order: a language index means the same language to the code and the data.
TEST_F(LocalizationServiceTest, ShippedLocalesAreTheGamesLanguagesInIndexOrder) {
  const std::vector<std::string> expected(kLanguageCodes.begin(), kLanguageCodes.end());
  EXPECT_EQ(service().AvailableLocales(), expected);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

TEST_F(LocalizationServiceTest, ShippedTablesTranslateEveryEnglishKey) {
  // Reads the file without the service, so the list of keys does not depend on the code under
  // test.
  std::ifstream in(DataDirectory() / "strings" / "en.json");
  const auto english = nlohmann::json::parse(in);
  // Without a known key to look for, an empty table would pass: the loop below would check
  // nothing.
  ASSERT_TRUE(english.contains("menu.title"));
  for (const std::string& code : service().AvailableLocales()) {
    SCOPED_TRACE(code);
    service().SelectLocale(code);
    for (const auto& [key, text] : english.items()) {
      EXPECT_FALSE(service().GetText(key).empty()) << key;
    }
    if (code != "en") {
      // A missing text falls back to English, so a text that is not empty proves little. One that
      // must differ from the English shows that the locale's own table was read.
      EXPECT_NE(service().GetText("menu.chooseStage"), english["menu.chooseStage"].get<std::string>());
    }
  }
  // A key missing from a table would have been reported.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

TEST_F(LocalizationServiceTest, MissingTextFallsBackToEnglishThenToTheKey) {
  StringsFolder strings;
  strings.WriteComplete();
  service().Reset(strings.path());

  EXPECT_EQ(service().GetText("greeting"), "Hello");  // English while nothing is selected
  service().SelectLocale("fr");
  EXPECT_EQ(service().GetText("greeting"), "Bonjour");
  EXPECT_EQ(service().GetText("farewell"), "Goodbye");
  // Asked a second time on purpose: the count below allows no further warning for it.
  EXPECT_EQ(service().GetText("farewell"), "Goodbye");
  EXPECT_EQ(service().GetText("race.unknown"), "race.unknown");

  // Each gap is reported once, not at every lookup.
  const auto warnings = log.At(Log::Level::Warning);
  // One for "farewell", which French lacks, and two for "race.unknown", which is in neither the
  // French nor the English table.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("\"farewell\""), std::string::npos) << warnings[0];
}

struct BrokenCase {
  const char* name;
  const char* content;  // nullptr: no file
};

TEST_F(LocalizationServiceTest, BrokenTableLogsOneWarningNamingTheFileAndShowsEnglish) {
  const BrokenCase cases[] = {
      {"missing", nullptr},
      {"not JSON", R"({"greeting": "Bonj)"},
      {"not an object", R"(["Bonjour"])"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A log for each round keeps the count at one per case; the fixture's log would add up all
    // three. It is made before the reset so that it misses nothing.
    LogLines caseLog;
    StringsFolder strings;
    strings.WriteComplete();
    if (testCase.content) {
      strings.Write("fr.json", testCase.content);
    } else {
      strings.Remove("fr.json");
    }
    service().Reset(strings.path());
    service().SelectLocale("fr");
    EXPECT_EQ(service().GetText("greeting"), "Hello");
    EXPECT_EQ(service().GetText("greeting"), "Hello");

    // One line for the file, none for each text that falls back; bad data is no error.
    const auto warnings = caseLog.At(Log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((strings.path() / "fr.json").string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(caseLog.At(Log::Level::Error).empty());
  }
}

TEST_F(LocalizationServiceTest, EntriesThatAreNotTextAreReportedOnceAndTheRestIsRead) {
  StringsFolder strings;
  strings.WriteComplete();
  // Two values are not text, the number 3 and the array, hence the "2 entries" looked for below.
  strings.Write("ja.json", R"({"greeting": "こんにちは", "farewell": 3, "count": [1]})");
  service().Reset(strings.path());
  service().SelectLocale("ja");
  // Unlike a table that cannot be parsed, this one keeps its good entries.
  EXPECT_EQ(service().GetText("greeting"), "こんにちは");
  EXPECT_EQ(service().GetText("farewell"), "Goodbye");

  // The file's line comes first; the fallback of "farewell" adds its own.
  const auto warnings = log.At(Log::Level::Warning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("ja.json"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("2 entries"), std::string::npos) << warnings[0];
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
}

TEST_F(LocalizationServiceTest, UnusableLocaleListFallsBackToTheShippedCodes) {
  // One code too few, one listed twice (the list is otherwise whole), not a list.
  std::vector<std::string> twice(kLanguageCodes.begin(), kLanguageCodes.end());
  // The list keeps its full length, so a check of the count alone would let it through.
  twice.back() = twice.front();
  std::vector<std::string> short_(kLanguageCodes.begin(), kLanguageCodes.end() - 1);
  for (const std::string& content :
       {nlohmann::json(short_).dump(), nlohmann::json(twice).dump(), std::string(R"(["en", "fr"])"), std::string("{")}) {
    SCOPED_TRACE(content);
    LogLines caseLog;
    StringsFolder strings;
    strings.WriteComplete();
    // Only the list is replaced and the tables stay whole, so the single warning expected below
    // can only be about the list.
    strings.Write("locales.json", content);
    service().Reset(strings.path());
    EXPECT_EQ(service().AvailableLocales(), std::vector<std::string>(kLanguageCodes.begin(), kLanguageCodes.end()));
    const auto errors = caseLog.At(Log::Level::Warning);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("locales.json"), std::string::npos) << errors[0];
  }
}

TEST_F(LocalizationServiceTest, InitializationCompletesInTheNextFrame) {
  // Frames that pass before the request do not complete it: the operation is still open after
  // these three.
  RunFrames(3);
  const AsyncOperationPtr operation = service().Initialization();
  // Asking again while one is pending gives the same operation and does not start another.
  EXPECT_EQ(service().Initialization(), operation);
  EXPECT_FALSE(operation->IsDone());
  RunFrames(1);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_TRUE(service().IsInitialized());
}

TEST_F(LocalizationServiceTest, ResetDropsAPendingInitialization) {
  const AsyncOperationPtr stale = service().Initialization();
  service().Reset();
  const AsyncOperationPtr fresh = service().Initialization();
  EXPECT_NE(fresh, stale);
  RunFrames(1);
  EXPECT_TRUE(fresh->IsDone());
  // The dropped operation is still open after the frame that completes the new one, so whoever
  // waits across a reset has to ask for a fresh one.
  EXPECT_FALSE(stale->IsDone());
}

TEST_F(LocalizationServiceTest, ListenersHearEachRealChangeOnly) {
  StringsFolder strings;
  strings.WriteComplete();
  service().Reset(strings.path());
  std::vector<std::string> heard;
  const int first = service().AddLocaleListener([&] { heard.push_back("first:" + service().SelectedLocale()); });
  // Removes another listener in the middle of a round, so the list changes while it is being
  // worked through.
  service().AddLocaleListener([&] {
    heard.push_back("second:" + service().SelectedLocale());
    service().RemoveLocaleListener(first);  // takes effect from the next change
  });

  // The first "ja" is a change and the second is not. "klingon" is refused with a warning and
  // leaves "ja" selected. "fr" is a change again, heard by the second listener alone.
  service().SelectLocale("ja");
  service().SelectLocale("ja");
  service().SelectLocale("klingon");
  service().SelectLocale("fr");

  EXPECT_EQ(heard, (std::vector<std::string>{"first:ja", "second:ja", "second:fr"}));
  EXPECT_EQ(service().SelectedLocale(), "fr");
  EXPECT_EQ(log.At(Log::Level::Warning).size(), 1u);  // the unknown code
}

}  // namespace
