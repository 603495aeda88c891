#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "content/LocalizedTextJson.h"
#include "content/SceneFields.h"
#include "support/LogLines.h"

namespace {

std::array<std::string, kLanguageCount> Entries(const LocalizedText& table) {
  std::array<std::string, kLanguageCount> entries;
  for (int i = 0; i < kLanguageCount; ++i) entries[static_cast<std::size_t>(i)] = table[i];
  return entries;
}

struct TableCase {
  const char* name;
  const char* json;
  std::array<std::string, kLanguageCount> expected;
  const char* errorMentions;  // nullptr: no error line
};

const TableCase kCases[] = {
    {"nine strings", R"(["a","b","c","d","e","f","g","h","i"])", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, nullptr},
    {"one string", R"("Rating")", {"Rating", "Rating", "Rating", "Rating", "Rating", "Rating", "Rating", "Rating", "Rating"}, nullptr},
    {"seven strings", R"(["a","b","c","d","e","f","g"])", {"a", "b", "c", "d", "e", "f", "g", "a", "a"}, "7 entries"},
    {"ten strings", R"(["a","b","c","d","e","f","g","h","i","j"])", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "10 entries"},
    {"a number among them", R"(["a","b","c",4,"e","f","g","h","i"])", {"a", "b", "c", "a", "e", "f", "g", "h", "i"}, "entry 3"},
    {"empty array", R"([])", {}, "0 entries"},
};

TEST(LocalizedTextJson, ReadsTablesAndRepairsWrongCounts) {
  for (const auto& testCase : kCases) {
    SCOPED_TRACE(testCase.name);
    LogLines log;
    LocalizedText table = LocalizedText::SameInEveryLanguage("before");
    EXPECT_TRUE(ReadLocalizedText(nlohmann::json::parse(testCase.json), "Menu, Title", table));
    EXPECT_EQ(Entries(table), testCase.expected);
    const auto errors = log.At(Log::Level::Error);
    if (testCase.errorMentions) {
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
    EXPECT_EQ(log.At(Log::Level::Error).size(), 1u);
  }
}

TEST(LocalizedTextJson, SceneValueNamesObjectAndField) {
  const auto values = nlohmann::json::parse(R"({"title": ["Play", "Jouer"]})");
  const SceneFields fields(values, "MenuTitle, Caption");
  LogLines log;
  LocalizedText title;
  LocalizedText absent = LocalizedText::SameInEveryLanguage("default");
  ReadLocalizedText(fields, "title", title);
  ReadLocalizedText(fields, "subtitle", absent);

  EXPECT_EQ(title[1], "Jouer");
  EXPECT_EQ(title[8], "Play");
  EXPECT_EQ(absent, LocalizedText::SameInEveryLanguage("default"));
  const auto errors = log.At(Log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MenuTitle, Caption"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"title\""), std::string::npos) << errors[0];
}

}  // namespace
