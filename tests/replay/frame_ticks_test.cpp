/*
 * Feeds simulated display clocks to FrameTicks and checks both the length of each frame it gives
 * and that their sum stays within 1/600 s of the clock.
 */
#include <gtest/gtest.h>

#include "FrameTicks.h"

namespace {

TEST(FrameTicksTest, AJitteryClockAtSixtyHertzGivesFramesOfOneLengthAndLosesNoTime) {
  FrameTicks ticks;
  const double jitter[] = {0.0004, -0.0007, 0.0002, -0.0001, 0.0006, -0.0004};
  double real = 0.0, given = 0.0;
  int other = 0;
  for (int i = 0; i < 600; ++i) {
    const double frame = 1.0 / 60.0 + jitter[i % 6];
    real += frame;
    const double seconds = ticks.Take(frame);
    given += seconds;
    if (static_cast<float>(seconds) != 1.0f / 60.0f) ++other;
  }
  EXPECT_EQ(other, 0);
  EXPECT_NEAR(given, real, 1.0 / 600.0);
}

TEST(FrameTicksTest, AFasterDisplayGetsShortFramesThatAddUpToItsClock) {
  FrameTicks ticks;
  double given = 0.0;
  for (int i = 0; i < 144; ++i) {
    // 1/144 s is about 4.17 units of 1/600 s, so frames of 4 and 5 units must mix to reach 600 in
    // a second.
    const double seconds = ticks.Take(1.0 / 144.0);
    EXPECT_GE(seconds, 4.0 / 600.0 - 1e-12);
    EXPECT_LE(seconds, 5.0 / 600.0 + 1e-12);
    given += seconds;
  }
  EXPECT_NEAR(given, 1.0, 1.0 / 600.0);
}

}  // namespace
