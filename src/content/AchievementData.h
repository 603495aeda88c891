#pragma once

#include <array>
#include <filesystem>

#include "achievements/AchievClass.h"
#include "persistence/RecordSizes.h"

// The achievement definitions: data/achievements/00.json … 23.json, one per id:
//   {"id": 9, "achievName": [nine texts], "threeParts": true,
//    "description1": [nine texts], "part1": 10000, "points1": 150,
//    "description2": ..., "part2": ..., "points2": ..., "description3": ..., ...}
// A single-part achievement gives part 1 only. Thresholds of a three-part one rise
// from part to part.
namespace AchievementData {

struct Definitions {
  std::array<AchievClass, RecordSizes::kAchievements> achievements;
  // False where the file is missing or unreadable (an error line says which).
  std::array<bool, RecordSizes::kAchievements> defined{};
};

// Reads every definition of the folder. Problems are logged, never thrown: a broken
// file leaves its achievement undefined, the others still load.
Definitions Load(const std::filesystem::path& folder);
// DataDirectory()/achievements, read once for the process.
const Definitions& Default();

}  // namespace AchievementData
