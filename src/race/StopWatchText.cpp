#include "race/StopWatchText.h"

#include <cmath>
#include <cstdio>

std::optional<std::string> StopWatchText(float racingTime) {
  // Rounded as a double, like the watch always did: 83.456f is 83.45600128... and
  // reads 83.46; nearbyint rounds halves to even.
  const double hundredths = std::nearbyint(static_cast<double>(racingTime) * 100.0);
  if (!std::isfinite(hundredths) || hundredths < 0.0) return std::nullopt;
  const auto total = static_cast<long long>(hundredths);
  if (total % 100 == 0) return std::nullopt;
  const long long minutes = (total / 6000) % 60;
  const long long seconds = (total / 100) % 60;
  const long long fraction = total % 100;
  char text[16];
  std::snprintf(text, sizeof(text), "%02lld:%02lld.%02lld", minutes, seconds, fraction);
  return std::string(text);
}
