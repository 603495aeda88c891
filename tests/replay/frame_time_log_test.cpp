#include "FrameTimeLog.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

// 100 frames of 1..100 ms: the p99 is the 99th smallest, not the largest and not an
// interpolation; frame-to-frame times may be one fewer than the frames.
TEST(FrameTimeLogTest, SummaryGivesMeanNearestRankP99AndCoresBusy) {
  std::vector<double> work(100);
  std::iota(work.begin(), work.end(), 1.0);
  const std::vector<double> drawing(100, 2.0);
  const std::vector<double> intervals(99, 16.0);
  const FrameTimeLog::Figures f = FrameTimeLog::Summarise(work, drawing, {}, intervals, 4.0, 3.0);
  EXPECT_EQ(f.frames, 100);
  EXPECT_DOUBLE_EQ(f.workMean, 50.5);
  EXPECT_DOUBLE_EQ(f.workP99, 99.0);
  EXPECT_DOUBLE_EQ(f.workMax, 100.0);
  EXPECT_DOUBLE_EQ(f.drawP99, 2.0);
  EXPECT_DOUBLE_EQ(f.intervalMean, 16.0);
  EXPECT_DOUBLE_EQ(f.coresBusy, 0.75);
}

TEST(FrameTimeLogTest, FewFramesAndNoneGiveTheLargestAndZeros) {
  const FrameTimeLog::Figures three = FrameTimeLog::Summarise({5.0, 1.0, 3.0}, {}, {}, {}, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(three.workP99, 5.0);
  EXPECT_DOUBLE_EQ(three.coresBusy, 0.0);
  const FrameTimeLog::Figures none = FrameTimeLog::Summarise({}, {}, {}, {}, 1.0, 0.5);
  EXPECT_EQ(none.frames, 0);
  EXPECT_DOUBLE_EQ(none.workP99, 0.0);
  EXPECT_DOUBLE_EQ(none.drawMean, 0.0);
}
