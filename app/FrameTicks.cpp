/*
 * Turns clock time into whole ticks; the rounding error, positive or negative, stays in carry_ for
 * the next call.
 */
#include "FrameTicks.h"

#include <cmath>

double FrameTicks::Take(double realSeconds) {
  const double ticks = std::floor((carry_ + realSeconds) * kTicksPerSecond + 0.5);
  const double seconds = ticks / kTicksPerSecond;
  carry_ += realSeconds - seconds;
  return seconds;
}
