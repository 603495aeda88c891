/*
 * Checks the stopwatch text for a given time, including the times for which the function returns
 * nothing and the watch keeps the text it had.
 */
#include <gtest/gtest.h>

#include "race/StopWatchText.h"
#include "support/ParamNames.h"

namespace {

struct WatchCase {
  float seconds;
  const char* expected;  // nullptr: the watch keeps its previous text
};

class StopWatchTextTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(StopWatchTextTest, ShowsMinutesSecondsAndHundredths) {
  const WatchCase c = GetParam();
  const auto text = StopWatchText(c.seconds);
  if (c.expected) {
    ASSERT_TRUE(text.has_value()) << c.seconds;
    EXPECT_EQ(*text, c.expected);
  } else {
    // The text is read here only when the check fails, which is when it holds a value.
    EXPECT_FALSE(text.has_value()) << c.seconds << " gave " << *text;
  }
}

// Times that round to a whole second give no text: 82.999 becomes 83.00 and 0.004 becomes 0.
// Minutes wrap at the hour, so 3725.5 seconds, 62 minutes and 5.5 seconds, shows 02. Exact halves
// go to the even digit: 0.125 gives 12 and 0.375 gives 38.
INSTANTIATE_TEST_SUITE_P(Times, StopWatchTextTest,
                         ::testing::Values(WatchCase{83.456f, "01:23.46"}, WatchCase{83.45f, "01:23.45"},
                                           WatchCase{83.0f, nullptr}, WatchCase{82.999f, nullptr},
                                           WatchCase{3725.5f, "02:05.50"}, WatchCase{0.004f, nullptr},
                                           WatchCase{0.016666668f, "00:00.02"}, WatchCase{59.99f, "00:59.99"},
                                           WatchCase{0.125f, "00:00.12"}, WatchCase{0.375f, "00:00.38"}),
                         [](const auto& info) { return "At" + ParamNames::Number(info.param.seconds) + "s"; });

}  // namespace
