#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/MapRoster.h"
#include "persistence/RecordSizes.h"

struct SaveAchievs;
struct SaveData;
struct SaveStage;

// Reading stored numbers as values the game can use. The store may hold anything
// (an old version's data, a hand-edited file, a damaged disk): every number is
// brought into the range its meaning allows before arithmetic touches it, and
// sums saturate instead of overflowing. A value that had to be changed logs one
// line naming its key.
//
// Any component that reads a stored count, id or amount should read it here.
namespace StoredValues {

// Money the game can pay out and show; far above anything a player earns.
inline constexpr int kMaxMoney = 1'000'000'000;
// Counters (kills, flips, feet driven ...) stop here rather than wrap.
inline constexpr int kMaxCount = 2'000'000'000;

inline constexpr int kMaps = MapRoster::kMaps;
inline constexpr int kStagesPerMap = MapRoster::kSlots;
inline constexpr int kCars = RecordSizes::kCars;

// The int under `key` within [min, max]. Absent: `absent`. Outside the range:
// the nearest limit (clamped), logged.
int ReadClamped(std::string_view key, int min, int max, int absent = 0);
// The int under `key` if within [min, max]; absent or outside (logged): `fallback`.
int ReadInRange(std::string_view key, int min, int max, int fallback);
// The float under `key` if finite and within [min, max]; else `fallback`
// (logged when a value was there).
float ReadFloatInRange(std::string_view key, float min, float max, float fallback);

// "Money": 0..kMaxMoney.
int Money();
// A counter: 0..kMaxCount, absent 0.
int Count(std::string_view key);
// The counter plus one, stopping at kMaxCount.
int NextCount(std::string_view key);
// "CurrentMap" 1..6 (absent or bad: 1), "CurrentStage" 1..3 (absent or bad: 1),
// "Car" 0..kCars-1 (absent or bad: 0).
int CurrentMap();
int CurrentStage();
int SelectedCar();
// "X2Money": 1 or 2; anything else counts as 1.
int MoneyFactor();

// trunc(value) held within [min, max]; NaN gives min. Converting a float beyond
// int's range straight to int is undefined, so game distances go through here.
int TruncClamped(float value, int min = 0, int max = kMaxCount);

// a + b (or a × b) held within [min, max]: no overflow whatever the inputs.
int AddClamped(std::int64_t a, std::int64_t b, int min = 0, int max = kMaxCount);
int MultiplyClamped(std::int64_t a, std::int64_t b, int min = 0, int max = kMaxCount);

// Checks a loaded record entry by entry: an upgrade value that is not one of its
// component's steps, a negative achievement count, a first road entry that is
// false. Each wrong entry is mended (upgrade values and counts to 0, road[0] to
// true) and the record's key is named in one log line. True when nothing changed.
bool CheckUpgrades(SaveData& record, std::string_view key);
bool CheckStages(SaveStage& record, std::string_view key);
bool CheckAchievs(SaveAchievs& record, std::string_view key);

}  // namespace StoredValues
