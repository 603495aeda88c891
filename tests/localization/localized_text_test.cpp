/*
 * Checks that a LocalizedText holds exactly one text per language and that an index outside the
 * table does no harm. The count is checked while compiling, through constructibility traits, so a
 * mismatch stops the build. The tests that run then read, fill and change tables, mostly through
 * the shared constant kGarage.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/LocalizedText.h"

namespace {

using S = const char*;

// LocalizedText built from `First` and then `count - 1` texts of type `Rest`.
template <class Rest, std::size_t>
using Same = Rest;
template <class First, class Rest, std::size_t... I>
constexpr bool FromTexts(std::index_sequence<I...>) {
  // Same drops its index, so the pack only repeats Rest. A count of 9 gives indices 0 to 7, which
  // makes First plus eight Rest arguments.
  return std::is_constructible_v<LocalizedText, First, Same<Rest, I>...>;
}
template <std::size_t count, class First = S, class Rest = S>
constexpr bool kConstructible = FromTexts<First, Rest>(std::make_index_sequence<count - 1>{});

constexpr auto kCount = static_cast<std::size_t>(kLanguageCount);
// A table written in code cannot have a missing or an extra language.
static_assert(kConstructible<kCount>);
static_assert(kConstructible<kCount, std::string, std::string_view>);
static_assert(!kConstructible<kCount - 1>);
static_assert(!kConstructible<kCount + 1>);
static_assert(!kConstructible<kCount, int>);
// Nor sneak the wrong count in as one braced list.
template <class T>
constexpr bool kBracedShort = requires { T{{"en", "fr", "de", "it", "ja", "pl", "pt", "ru"}}; };
// The braced list holds eight texts, so the first half makes sure that eight really is a wrong
// count.
static_assert(kLanguageCount != 8 && !kBracedShort<LocalizedText>);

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
  // -1 and kLanguageCount are the nearest indices outside the table on either side.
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
  // Index 8 is the last valid one, so SetEntry must still write right up to the edge.
  table.SetEntry(8, "Cochera");
  EXPECT_EQ(table[8], "Cochera");
}

}  // namespace
