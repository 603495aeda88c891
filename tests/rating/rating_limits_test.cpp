#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "RatingLimits.h"

namespace {

// The server's highest rating must follow the achievement data: a new part or a
// changed point value would otherwise refuse honest ratings, or allow faked ones.
TEST(RatingLimits, TheDefaultHighestRatingIsTheMostTheGameAwards) {
  std::int64_t points = 0;
  int definitions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SUNDOWN_DATA_DIR) / "achievements")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto definition = nlohmann::json::parse(in);
    points += definition.at("points1").get<int>();
    if (definition.at("threeParts").get<bool>()) {
      points += definition.at("points2").get<int>() + definition.at("points3").get<int>();
    }
    ++definitions;
  }
  EXPECT_EQ(definitions, 24);
  EXPECT_EQ(RatingLimits::kAchievementPoints, points);
  EXPECT_EQ(RatingLimits::kDefaultMaxRating, points + 16 * 1200);
}

}  // namespace
