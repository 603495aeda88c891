#pragma once

// How many entries each saved array has: one per car, one per stage plus the
// "game finished" entry, one per achievement.
namespace RecordSizes {

inline constexpr int kCars = 10;
inline constexpr int kRoad = 17;
inline constexpr int kAchievements = 24;

}  // namespace RecordSizes
