/*
 * Turns the facts of a finished run into money and display text, without touching stored or shared
 * state. Amounts are cut toward zero at several steps, so regrouping the products or changing
 * float to double can alter what is paid.
 */
#include "race/RunResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Toward zero, held within what money and counters can be: a run's numbers come
// from the physics, and converting a float beyond int's range is undefined.
int Trunc(double value) {
  constexpr double kLimit = 2'000'000'000.0;
  // Only NaN differs from itself; it has to go before the clamp, which cannot bound it.
  if (!(value == value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -kLimit, kLimit));
}
}  // namespace

RunResult ComputeRunResult(const RunFacts& facts) {
  RunResult result;
  const float d = std::max(0.0f, facts.distance);
  const int mapFactor = facts.map + 1;
  result.distanceUnits = Trunc(d);
  result.distanceFeet = Trunc(static_cast<double>(result.distanceUnits) * 7.0);
  const int h = Trunc(d * 0.03f);
  result.distanceMoney = Trunc(static_cast<double>(h) * mapFactor);
  result.zombieMoney = Trunc(mapFactor * static_cast<double>(Trunc(static_cast<double>(facts.kills) * 2.4)));
  result.objectsMoney = Trunc(mapFactor * static_cast<double>(Trunc(facts.objects * 0.6f)));

  // Seven feet to a unit and 5280 feet to a mile.
  const float miles = d * 7.0f / 5280.0f;
  const float hours = facts.racingTime / 3600.0f;
  float average = hours > 0.0f ? miles / hours : 0.0f;
  if (!std::isfinite(average)) average = 0.0f;
  result.averageSpeed = average;
  // Up to seven significant digits, then the first four characters.
  char text[32];
  std::snprintf(text, sizeof(text), "%.7G", static_cast<double>(average));
  std::string written(text);
  std::replace(written.begin(), written.end(), '.', facts.decimalSeparator);
  // Cut, not rounded: 45.678 becomes 45.6.
  result.speedText = written.substr(0, 4);
  result.speedMoney = Trunc(static_cast<double>(Trunc(average * 0.25f)) * mapFactor);

  const int base = Trunc(static_cast<double>(Trunc(static_cast<float>(facts.kills) * 2.4f * static_cast<float>(mapFactor))) +
                         static_cast<double>(mapFactor) *
                             (static_cast<double>(Trunc(facts.objects * 0.6f)) + static_cast<double>(h) +
                              static_cast<double>(Trunc(average * 0.25f))));
  // With no speed, 5 kills, 11 objects and d = 1010 on map 0 the base is 12 + 6 + 30 = 48; a
  // factor of 1 pays 96 and offers a bonus of 240.
  result.totalMon = Trunc(2.0 * facts.moneyFactor * static_cast<double>(base));
  result.bonusMon = Trunc(static_cast<float>(result.totalMon) * 2.5f);
  return result;
}
