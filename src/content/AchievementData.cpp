/*
 * Loads one JSON definition per achievement and keeps the table for the whole run. Load goes
 * through the ids, lets ReadDefinition fill each entry in place and records in defined whether it
 * can be used. A faulty file costs only its own achievement; the checks on part counts merely
 * warn. Default() is the shared table, and Load can read another folder.
 */
#include "content/AchievementData.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/Log.h"
#include "platform/data/DataFile.h"
#include "content/LocalizedTextJson.h"
#include "content/SceneFields.h"
#include "platform/data/DataPaths.h"

namespace {

// The reporters can only ever send these achievements one value, so they have one part.
constexpr std::array<int, 7> kSinglePart{4, 8, 10, 12, 13, 15, 18};
// For example, the 7 single-part achievements above and 17 with three parts give 7 + 51 = 58.
constexpr int kExpectedParts = 58;

std::string FileName(int id) {
  char name[16];
  // Pads to two digits, so id 4 is read from "04.json" and id 12 from "12.json".
  std::snprintf(name, sizeof name, "%02d.json", id);
  return name;
}

bool ReadDefinition(const std::filesystem::path& file, int id, AchievClass& def) {
  std::string error;
  const std::optional<nlohmann::json> read = DataFile::ReadJson(file, error);
  if (!read) {
    Log::Warning("achievements: definition " + file.string() + " " + error + "; achievement " + std::to_string(id) +
               " earns nothing");
    return false;
  }
  const nlohmann::json& description = *read;
  const SceneFields fields(description, file.string());
  // Starts as the expected id, so only a different number read from the file is a mismatch.
  int givenId = id;
  fields.Read("id", givenId);
  if (givenId != id) {
    Log::Warning(file.string() + ": says id " + std::to_string(givenId) + " but holds achievement " +
               std::to_string(id) + "; achievement " + std::to_string(id) + " earns nothing");
    return false;
  }
  ReadLocalizedText(fields, "achievName", def.achievName);
  ReadLocalizedText(fields, "description1", def.description1);
  ReadLocalizedText(fields, "description2", def.description2);
  ReadLocalizedText(fields, "description3", def.description3);
  fields.Read("threeParts", def.threeParts);
  fields.Read("part1", def.part1);
  fields.Read("part2", def.part2);
  fields.Read("part3", def.part3);
  fields.Read("points1", def.points1);
  fields.Read("points2", def.points2);
  fields.Read("points3", def.points3);
  // Asks whether the fields are present, since the values alone can't tell a missing threshold
  // from one written as its default. Parts 2 and 3 matter only with threeParts; missing points are
  // not checked.
  if (!fields.Has("part1") || (def.threeParts && (!fields.Has("part2") || !fields.Has("part3")))) {
    Log::Warning(file.string() + ": a threshold is missing; achievement " + std::to_string(id) + " earns nothing");
    return false;
  }
  // Each step must be strictly greater: 5, 10, 10 gets the warning, yet the definition is
  // accepted.
  if (def.threeParts && !(def.part1 < def.part2 && def.part2 < def.part3)) {
    // Still usable: parts are earned in order whatever the thresholds say.
    Log::Warning(file.string() + ": the thresholds of the three parts do not rise");
  }
  return true;
}

}  // namespace

namespace AchievementData {

Definitions Load(const std::filesystem::path& folder) {
  Definitions read;
  int parts = 0;
  for (int id = 0; id < RecordSizes::kAchievements; ++id) {
    const auto index = static_cast<std::size_t>(id);
    read.defined[index] = ReadDefinition(folder / FileName(id), id, read.achievements[index]);
    // A refused definition adds no parts, so losing one with three parts makes a total of 58 into
    // 55 and brings the warning at the end as well.
    if (!read.defined[index]) continue;
    const bool single = std::find(kSinglePart.begin(), kSinglePart.end(), id) != kSinglePart.end();
    // Equal flags are the mismatch: both true means three parts where one is expected, both false
    // means one where three are.
    if (single == read.achievements[index].threeParts) {
      Log::Warning("achievements: achievement " + std::to_string(id) + " should have " +
                   (single ? "one part" : "three parts") + " for what its reporter sends");
    }
    parts += read.achievements[index].threeParts ? 3 : 1;
  }
  if (parts != kExpectedParts) {
    Log::Warning("achievements: the definitions in " + folder.string() + " have " + std::to_string(parts) +
                 " parts in all instead of " + std::to_string(kExpectedParts));
  }
  return read;
}

const Definitions& Default() {
  // A function-local static is initialised once, even with several threads calling, so edits to
  // the files show only after a restart.
  static const Definitions definitions = Load(DataDirectory() / "achievements");
  return definitions;
}

}  // namespace AchievementData
