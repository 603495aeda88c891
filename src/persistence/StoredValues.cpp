/*
 * Brings numbers from the preference store into the limits the game can work with. The readers
 * fetch one number and either clamp it or replace it with a fallback, the arithmetic helpers
 * compute in a wider type and narrow only after clamping, and the record checks reset entries that
 * do not fit. Readers and checks log what they change, while the arithmetic is silent. The
 * corrected value is not written back, so the same warning comes again on each read until
 * something saves over the key.
 */
#include "persistence/StoredValues.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/Log.h"
#include "persistence/PrefKeys.h"
#include "persistence/SaveAchievs.h"
#include "persistence/SaveData.h"
#include "persistence/SaveStage.h"
#include "platform/store/PlayerPrefs.h"

namespace StoredValues {
namespace {

void Report(std::string_view key, const std::string& stored, const std::string& used) {
  Log::Warning("saved progress: \"" + std::string(key) + "\" holds " + stored + ", outside what it can be; using " +
               used);
}

// The cast cannot lose anything, since the value then lies between two ints. Needs min <= max.
int Clamp64(std::int64_t value, int min, int max) {
  return static_cast<int>(std::clamp<std::int64_t>(value, min, max));
}

// The steps of one upgrade component: value = step × level, level 0..levels.
struct Steps {
  // A double because tire and boost rise by fractions. The int overload of IsStep casts it and
  // divides by it, so a table for an int array needs a whole step of at least 1.
  double step;
  // The highest level, not the number of values: 7 levels allow eight values, 0 included. With 0
  // levels only the value 0 passes.
  int levels;
};

// The upgrade tables of the garage: every value a purchase can reach.
constexpr Steps kSpeed{100, 7};
constexpr Steps kSusp{1, 3};
constexpr Steps kTire{0.2, 2};
constexpr Steps kBoost{0.05, 6};
constexpr Steps kTank{7, 8};
constexpr Steps kRecovery{1, 3};
constexpr Steps kDefence{1, 2};
constexpr Steps kWeapon{3, 7};

// Exact test for whole numbers. With kSpeed, 300 passes, 350 fails on the remainder and 800 is
// above the limit of 100 × 7 = 700.
bool IsStep(int value, Steps steps) {
  if (value < 0 || value > steps.step * steps.levels) return false;
  return value % static_cast<int>(steps.step) == 0;
}

// Floats are stored as the single-precision sums the garage makes (0.05f + 0.05f
// ...), so a stored value is a step when it is within a rounding of one.
bool IsStep(float value, Steps steps) {
  if (!std::isfinite(value)) return false;
  for (int level = 0; level <= steps.levels; ++level) {
    // The tolerance is far below the smallest step, 0.05, so a value cannot match two levels. With
    // kBoost, 0.1500001 counts as level 3, while 0.07 matches none.
    if (std::fabs(static_cast<double>(value) - steps.step * level) < 1e-4) return true;
  }
  return false;
}

// The element type picks the IsStep overload: exact for int, with a tolerance for float. A misfit
// becomes 0, which is level 0 of any table, and its place is added to `mended` as in "upTank[3]".
template <class T>
void CheckArray(std::vector<T>& values, Steps steps, const char* name, std::string& mended) {
  for (std::size_t car = 0; car < values.size(); ++car) {
    if (IsStep(values[car], steps)) continue;
    if (!mended.empty()) mended += ", ";
    mended += std::string(name) + "[" + std::to_string(car) + "]";
    values[car] = T{};
  }
}

void ReportMended(std::string_view key, const std::string& mended, const char* to) {
  if (mended.empty()) return;
  Log::Warning("saved progress: the record \"" + std::string(key) + "\" had values no purchase gives (" + mended +
               "); set them to " + to);
}

}  // namespace

// Suits amounts, where the nearest limit is still a sensible reading: a stored -5 for the money
// becomes 0. The `absent` value is returned as given, without clamping or a log line.
int ReadClamped(std::string_view key, int min, int max, int absent) {
  if (!PlayerPrefs::HasKey(key)) return absent;
  const int stored = PlayerPrefs::GetInt(key, absent);
  const int used = std::clamp(stored, min, max);
  if (used != stored) Report(key, std::to_string(stored), std::to_string(used));
  return used;
}

// Suits ids and choices, where the nearest limit would be just another arbitrary pick: a stored
// map 9 gives map 1, not the last map.
int ReadInRange(std::string_view key, int min, int max, int fallback) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const int stored = PlayerPrefs::GetInt(key, fallback);
  if (stored >= min && stored <= max) return stored;
  Report(key, std::to_string(stored), std::to_string(fallback));
  return fallback;
}

float ReadFloatInRange(std::string_view key, float min, float max, float fallback) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  const float stored = PlayerPrefs::GetFloat(key, fallback);
  if (std::isfinite(stored) && stored >= min && stored <= max) return stored;
  Report(key, std::to_string(stored), std::to_string(fallback));
  return fallback;
}

int Money() { return ReadClamped(PrefKeys::kMoney, 0, kMaxMoney); }
int Count(std::string_view key) { return ReadClamped(key, 0, kMaxCount); }
// Only computes the new count; storing it is left to the caller.
int NextCount(std::string_view key) { return AddClamped(Count(key), 1); }
int CurrentMap() { return ReadInRange(PrefKeys::kCurrentMap, 1, kMaps, 1); }
int CurrentStage() { return ReadInRange(PrefKeys::kCurrentStage, 1, kStagesPerMap, 1); }
int SelectedCar() { return ReadInRange(PrefKeys::kCar, 0, kCars - 1, 0); }
int MoneyFactor() { return ReadInRange(PrefKeys::kX2Money, 1, 2, 1); }

int TruncClamped(float value, int min, int max) {
  // Only NaN differs from itself. It has to be caught first, because both limit tests below are
  // false for it and the cast would be reached.
  if (!(value == value)) return min;
  const double whole = std::trunc(static_cast<double>(value));
  // The limits are compared as doubles, so the cast sees only values that fit. With the default
  // limits 2.9 gives 2, -0.5 gives 0 and 3e9 gives 2,000,000,000.
  if (whole <= static_cast<double>(min)) return min;
  if (whole >= static_cast<double>(max)) return max;
  return static_cast<int>(whole);
}

int AddClamped(std::int64_t a, std::int64_t b, int min, int max) {
  // Both operands within int's range, so the 64-bit sum cannot overflow; wider
  // operands are clamped first.
  const auto narrow = [](std::int64_t v) { return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX); };
  return Clamp64(narrow(a) + narrow(b), min, max);
}

int MultiplyClamped(std::int64_t a, std::int64_t b, int min, int max) {
  const auto narrow = [](std::int64_t v) { return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX); };
  // Each factor is at most 2^31 in size, so the product is at most 2^62 and fits in 64 bits before
  // it is clamped.
  return Clamp64(narrow(a) * narrow(b), min, max);
}

bool CheckUpgrades(SaveData& record, std::string_view key) {
  std::string mended;
  CheckArray(record.upSpeed, kSpeed, "upSpeed", mended);
  CheckArray(record.upSusp, kSusp, "upSusp", mended);
  CheckArray(record.upTire, kTire, "upTire", mended);
  CheckArray(record.upBoost, kBoost, "upBoost", mended);
  CheckArray(record.upTank, kTank, "upTank", mended);
  CheckArray(record.upRecovery, kRecovery, "upRecovery", mended);
  CheckArray(record.upDefence, kDefence, "upDefence", mended);
  CheckArray(record.upWeapon, kWeapon, "upWeapon", mended);
  ReportMended(key, mended, "0");
  return mended.empty();
}

bool CheckStages(SaveStage& record, std::string_view key) {
  // An empty array counts as unchanged and must not be indexed; LoadStage has already given the
  // array its full length by then.
  if (record.road.empty() || record.road[0]) return true;
  record.road[0] = true;
  ReportMended(key, "road[0] is false", "true: the first stage is always open");
  return false;
}

bool CheckAchievs(SaveAchievs& record, std::string_view key) {
  std::string mended;
  // Three parts at most per achievement.
  CheckArray(record.achVal, Steps{1, 3}, "achVal", mended);
  // With 0 levels the only value accepted is 0, which is all this array is meant to hold. In
  // achVal above, a count over three becomes 0, not 3.
  CheckArray(record.achKey, Steps{1, 0}, "achKey", mended);
  ReportMended(key, mended, "0");
  return mended.empty();
}

}  // namespace StoredValues
