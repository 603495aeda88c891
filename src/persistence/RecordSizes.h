#pragma once

#include "persistence/MapRoster.h"

// How many entries each saved array has: one per car, one per stage plus the
// "game finished" entry, one per achievement.
namespace RecordSizes {

// The number of cars. This line is the one place that says it: the garage, the
// stored upgrade record and the stored car id all follow it, and the build stops
// until every per-car table has a row for each car (see docs/adding-a-car.md).
// A record saved with fewer cars still loads: the missing cars start with nothing.
inline constexpr int kCars = 10;
inline constexpr int kRoad = MapRoster::kStages + 1;  // see MapRoster.h
inline constexpr int kAchievements = 24;

}  // namespace RecordSizes
