/*
 * Checks the key names and stage numbers that PrefKeys produces against tables of literal results.
 */
#include <gtest/gtest.h>

#include <string>

#include "persistence/PrefKeys.h"

namespace {

TEST(PrefKeys, NumberedKeysAreTheWordAndTheNumberWithoutSeparator) {
  struct Case {
    std::string key;
    const char* expected;
  };
  const Case cases[] = {
      {PrefKeys::Achiev(0), "Achiev0"},         {PrefKeys::Achiev(23), "Achiev23"},
      {PrefKeys::TimeRec(4), "TimeRec4"},       {PrefKeys::TimeRecord(17), "TimeRecord17"},
      {PrefKeys::AchTime(15), "AchTime15"},     {PrefKeys::RandomBox(12), "RandomBox12"},
      {PrefKeys::Car(2), "Car2"},               {PrefKeys::Car(10), "Car10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(PrefKeys, StageNumberSkips13And14OnTheLastMap) {
  struct Case {
    int map;
    int stage;
    int expected;
  };
  // Every row fits (map - 1) * 3 + stage - 1: map 4 stage 3 gives 9 + 2 = 11. By that rule 13 and
  // 14 would belong to map 5, stages 2 and 3, which have no row.
  const Case cases[] = {
      {1, 1, 0}, {1, 3, 2}, {2, 1, 3}, {4, 3, 11}, {5, 1, 12}, {6, 1, 15}, {6, 2, 16}, {6, 3, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrefKeys::StageNumber(c.map, c.stage), c.expected) << "map " << c.map << " stage " << c.stage;
  }
}

}  // namespace
