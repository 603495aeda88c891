#pragma once

#include <cstdint>

// What the server accepts. The highest rating is the most the game can award:
// every achievement part's points, plus the time points of the sixteen stages,
// each at most 1200 (1200 - tenths of a second of a best time under two minutes,
// so a stage finished in no time at all would give 1200).
struct RatingLimits {
  static constexpr std::int64_t kAchievementPoints = 28100;  // every part of data/achievements
  static constexpr std::int64_t kTimedStages = 16;
  static constexpr std::int64_t kMaxTimePointsPerStage = 1200;
  static constexpr std::int64_t kDefaultMaxRating = kAchievementPoints + kTimedStages * kMaxTimePointsPerStage;

  std::int64_t maxRating = kDefaultMaxRating;
  int maxCountry = 255;     // country indices 0..maxCountry
  int tableRows = 1000;     // players in a load reply, best first
  // Even with the longest names this many triples stay under the 256 KiB the game
  // reads (16 four-byte characters, a country and a rating: under 100 bytes each).
  static constexpr int kMostRows = 2000;
};
