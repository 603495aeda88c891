#pragma once

#include <array>
#include <cstddef>

// The maps and their stages. This table is the one place that says how many maps
// there are and how many stages each has; the menu's stage window, the race's stage
// record and the stored road record ("DataStage") all follow it
// (docs/adding-a-map.md).
//
// Stages are numbered through the whole game from 0 (the linear index: map 1's
// stages are 0, 1, 2, map 2's 3, 4, 5, ...). The road record has one entry per
// stage plus one: entry k is true once stage k may be played, so entry k + 1 is
// "stage k finished" and the last entry "the game finished". Maps are 1-based here,
// as the store and the menu count them; stages within a map too.
namespace MapRoster {

// Stage buttons in the menu's stage window.
inline constexpr int kSlots = 3;

struct Map {
  int stages = 0;  // 1..kSlots
  // How much of the car's fuel use counts on each stage (the car's consumption is
  // multiplied by it): its first, second and every later stage.
  std::array<float, kSlots> fuelUse{};
};

// Map 1, 2, ...
inline constexpr auto kMapList = std::to_array<Map>({
    {3, {0.17f, 0.2f, 0.34f}},
    {3, {0.27f, 0.27f, 0.38f}},
    {3, {0.27f, 0.27f, 0.38f}},
    {3, {0.27f, 0.27f, 0.27f}},
    {1, {0.42f, 0.38f, 0.38f}},
    {3, {0.32f, 0.32f, 0.38f}},
});

inline constexpr int kMaps = static_cast<int>(kMapList.size());

// The row of map `map`, or nullptr outside 1..kMaps.
constexpr const Map* Find(int map) {
  return map >= 1 && map <= kMaps ? &kMapList[static_cast<std::size_t>(map - 1)] : nullptr;
}

constexpr int Stages(int map) { return Find(map) ? Find(map)->stages : 0; }

constexpr int CountStages() {
  int total = 0;
  for (const Map& map : kMapList) total += map.stages;
  return total;
}
inline constexpr int kStages = CountStages();

// Linear index of the first stage of `map` (kStages past the last map).
constexpr int FirstStage(int map) {
  int first = 0;
  for (int m = 1; m < map && m <= kMaps; ++m) first += Stages(m);
  return first;
}

// Linear index of stage `stage` of `map`: the road entry that says it may be played.
constexpr int RoadIndex(int map, int stage) { return FirstStage(map) + stage - 1; }

// The map a linear index lies on (the last map for anything past it, the first
// for anything before it).
constexpr int MapOf(int index) {
  for (int map = 1; map < kMaps; ++map) {
    if (index < FirstStage(map + 1)) return map;
  }
  return kMaps;
}

// The stage (1-based, within its map) of a linear index.
constexpr int StageOf(int index) { return index - FirstStage(MapOf(index)) + 1; }

constexpr bool EveryMapFitsTheStageWindow() {
  for (const Map& map : kMapList) {
    if (map.stages < 1 || map.stages > kSlots) return false;
  }
  return true;
}
static_assert(EveryMapFitsTheStageWindow(), "a map has 1..kSlots stages");

}  // namespace MapRoster
