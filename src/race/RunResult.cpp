#include "race/RunResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
int Trunc(double value) { return static_cast<int>(value); }
}  // namespace

RunResult ComputeRunResult(const RunFacts& facts) {
  RunResult result;
  const float d = std::max(0.0f, facts.distance);
  const int mapFactor = facts.map + 1;
  result.distanceUnits = Trunc(d);
  result.distanceFeet = result.distanceUnits * 7;
  const int h = Trunc(d * 0.03f);
  result.distanceMoney = h * mapFactor;
  result.zombieMoney = mapFactor * Trunc(static_cast<double>(facts.kills) * 2.4);
  result.objectsMoney = mapFactor * Trunc(facts.objects * 0.6f);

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
  result.speedText = written.substr(0, 4);
  result.speedMoney = Trunc(average * 0.25f) * mapFactor;

  const int base = Trunc(static_cast<float>(facts.kills) * 2.4f * static_cast<float>(mapFactor)) +
                   mapFactor * (Trunc(facts.objects * 0.6f) + h + Trunc(average * 0.25f));
  result.totalMon = 2 * facts.moneyFactor * base;
  result.bonusMon = Trunc(static_cast<float>(result.totalMon) * 2.5f);
  return result;
}
