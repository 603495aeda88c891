#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "common/LocalizedText.h"

namespace {

using S = const char*;

// A table written in code cannot have a missing or an extra language.
static_assert(std::is_constructible_v<LocalizedText, S, S, S, S, S, S, S, S, S>);
static_assert(std::is_constructible_v<LocalizedText, std::string, std::string_view, S, S, S, S, S, S, std::string&>);
static_assert(!std::is_constructible_v<LocalizedText, S, S, S, S, S, S, S, S>);
static_assert(!std::is_constructible_v<LocalizedText, S, S, S, S, S, S, S, S, S, S>);
static_assert(!std::is_constructible_v<LocalizedText, int, S, S, S, S, S, S, S, S>);
// Nor sneak the wrong count in as one braced list.
template <class T>
constexpr bool kBracedEight = requires { T{{"en", "fr", "de", "it", "ja", "pl", "pt", "ru"}}; };
static_assert(!kBracedEight<LocalizedText>);

const LocalizedText kGarage{"Garage", "Garage", "Garage", "Garage", "ガレージ", "Garaż", "Garagem", "Гараж", "Garaje"};

TEST(LocalizedText, EachIndexReadsItsLanguage) {
  EXPECT_EQ(kGarage[0], "Garage");
  EXPECT_EQ(kGarage[4], "ガレージ");
  EXPECT_EQ(kGarage[5], "Garaż");
  EXPECT_EQ(kGarage[6], "Garagem");
  EXPECT_EQ(kGarage[7], "Гараж");
  EXPECT_EQ(kGarage[8], "Garaje");  // Spanish is the last entry
}

TEST(LocalizedText, IndexOutsideTheTableShowsEnglish) {
  for (int language : {-1, kLanguageCount, 100}) {
    EXPECT_EQ(kGarage[language], "Garage") << "index " << language;
  }
}

TEST(LocalizedText, SameInEveryLanguageFillsAllNine) {
  const LocalizedText name = LocalizedText::SameInEveryLanguage("Nightrider");
  for (int language = 0; language < kLanguageCount; ++language) EXPECT_EQ(name[language], "Nightrider");
}

TEST(LocalizedText, SetEntryOutsideTheTableChangesNothing) {
  LocalizedText table = kGarage;
  table.SetEntry(-1, "x");
  table.SetEntry(kLanguageCount, "x");
  EXPECT_EQ(table, kGarage);
  table.SetEntry(8, "Cochera");
  EXPECT_EQ(table[8], "Cochera");
}

}  // namespace
