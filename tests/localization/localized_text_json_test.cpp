/*
 * Reading a table of one text per language from JSON is tested, from an array or from a single
 * string that serves all languages. An array of the wrong length is still read and repaired, with
 * one warning that names the place and the fault. A value that is neither array nor string gives
 * false and leaves the table as it was. The helpers build the expected table from the same letters
 * as the input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "content/LocalizedTextJson.h"
#include "content/SceneFields.h"
#include "support/LogLines.h"

namespace {

// Copies the table into an array, which gtest can compare and print as a whole.
std::array<std::string, kLanguageCount> Entries(const LocalizedText& table) {
  std::array<std::string, kLanguageCount> entries;
  for (int i = 0; i < kLanguageCount; ++i) entries[static_cast<std::size_t>(i)] = table[i];
  return entries;
}

using Entries_ = std::array<std::string, kLanguageCount>;

// "a", "b", ... one letter per entry.
std::vector<std::string> Letters(int count) {
  std::vector<std::string> letters;
  for (int i = 0; i < count; ++i) letters.push_back(std::string(1, static_cast<char>('a' + i)));
  return letters;
}

// The first kLanguageCount of `given`, the missing ones filled with `fill`.
Entries_ Expect(std::vector<std::string> given, const std::string& fill) {
  // The larger of the two sizes is used so that resize only ever adds: a list that is too long
  // keeps its length here and is cut by the copy below.
  given.resize(std::max<std::size_t>(given.size(), kLanguageCount), fill);
  Entries_ entries;
  std::copy_n(given.begin(), kLanguageCount, entries.begin());
  return entries;
}

struct TableCase {
  std::string name;
  std::string json;
  Entries_ expected;
  std::string errorMentions;  // empty: no error line
};

std::vector<TableCase> Cases() {
  const int n = kLanguageCount;
  const std::vector<std::string> all = Letters(n);
  std::vector<std::string> withNumber = all;
  withNumber[3] = "a";  // a number at entry 3 shows entry 0
  nlohmann::json numberJson = all;
  numberJson[3] = 4;
  // With two texts too few, the last two entries take "a", the first text. An empty array has no
  // first text to repeat, so its entries are empty.
  return {
      {"one per language", nlohmann::json(all).dump(), Expect(all, ""), ""},
      {"one string", R"("Rating")", Expect({}, "Rating"), ""},
      {"two too few", nlohmann::json(Letters(n - 2)).dump(), Expect(Letters(n - 2), "a"),
       std::to_string(n - 2) + " entries"},
      {"one too many", nlohmann::json(Letters(n + 1)).dump(), Expect(all, ""), std::to_string(n + 1) + " entries"},
      {"a number among them", numberJson.dump(), Expect(withNumber, ""), "entry 3"},
      {"empty array", R"([])", Expect({}, ""), "0 entries"},
  };
}

TEST(LocalizedTextJson, ReadsTablesAndRepairsWrongCounts) {
  for (const auto& testCase : Cases()) {
    SCOPED_TRACE(testCase.name);
    LogLines log;
    // Filled beforehand, so an entry that the reader leaves out would show up as "before".
    LocalizedText table = LocalizedText::SameInEveryLanguage("before");
    // A repaired table counts as read too: the result is true for wrong counts and even for the
    // empty array.
    EXPECT_TRUE(ReadLocalizedText(nlohmann::json::parse(testCase.json), "Menu, Title", table));
    EXPECT_EQ(Entries(table), testCase.expected);
    const auto errors = log.At(Log::Level::Warning);
    if (!testCase.errorMentions.empty()) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("Menu, Title"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(testCase.errorMentions), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

TEST(LocalizedTextJson, NeitherArrayNorStringKeepsTheTable) {
  for (const char* json : {"12", R"({"en": "Garage"})", "null"}) {
    SCOPED_TRACE(json);
    LogLines log;
    LocalizedText table = LocalizedText::SameInEveryLanguage("kept");
    EXPECT_FALSE(ReadLocalizedText(nlohmann::json::parse(json), "Menu, Title", table));
    EXPECT_EQ(table, LocalizedText::SameInEveryLanguage("kept"));
    // The refusal is reported as well, but as a warning and not as an error.
    EXPECT_EQ(log.At(Log::Level::Warning).size(), 1u);
    EXPECT_TRUE(log.At(Log::Level::Error).empty());
  }
}

TEST(LocalizedTextJson, SceneValueNamesObjectAndField) {
  const auto values = nlohmann::json::parse(R"({"title": ["Play", "Jouer"]})");
  const SceneFields fields(values, "MenuTitle, Caption");
  LogLines log;
  LocalizedText title;
  LocalizedText absent = LocalizedText::SameInEveryLanguage("default");
  ReadLocalizedText(fields, "title", title);
  // The JSON has no "subtitle". The default stays and nothing is logged, so the one warning below
  // belongs to "title".
  ReadLocalizedText(fields, "subtitle", absent);

  EXPECT_EQ(title[1], "Jouer");
  // Two texts were given, so index 8 is one of the missing entries and repeats the first.
  EXPECT_EQ(title[8], "Play");
  EXPECT_EQ(absent, LocalizedText::SameInEveryLanguage("default"));
  const auto errors = log.At(Log::Level::Warning);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MenuTitle, Caption"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"title\""), std::string::npos) << errors[0];
}

}  // namespace
