/*
 * Checks how the window's size and mode are chosen from the command line, the remembered
 * preferences and a built-in default, in that order of precedence. The cases share the static
 * PlayerPrefs store, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include "WindowShape.h"
#include "platform/store/PlayerPrefs.h"
#include "support/LogLines.h"

namespace {

class WindowShapeTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::DeleteAll(); }
  void TearDown() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(WindowShapeTest, SizesOnTheCommandLineAreWidthByHeightWithinRange) {
  const struct {
    const char* text;
    bool valid;
    int width;
    int height;
  } cases[] = {{"1920x1080", true, 1920, 1080}, {"320x240", true, 320, 240}, {"319x240", false, 0, 0},
               {"1280", false, 0, 0},           {"x720", false, 0, 0},      {"1280x720x2", false, 0, 0},
               {"-1280x720", false, 0, 0},      {"99999x720", false, 0, 0}, {"1280X720", false, 0, 0}};
  for (const auto& c : cases) {
    // Reset for each case, so the zeros expected of a rejected text show that neither output was
    // written, even for "99999x720", where one half is in range.
    int width = 0;
    int height = 0;
    EXPECT_EQ(ParseWindowSize(c.text, width, height), c.valid) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
}

TEST_F(WindowShapeTest, TheWindowOpensAsThePlayerLeftItUnlessTheCommandLineSaysOtherwise) {
  EXPECT_EQ(ChooseWindowShape({}), (WindowShape{1280, 720, false}));  // a first start
  RememberWindowShape({1600, 900, true});
  EXPECT_EQ(ChooseWindowShape({}), (WindowShape{1600, 900, true}));
  EXPECT_EQ(ChooseWindowShape({1024, 768, false}), (WindowShape{1024, 768, false}));  // a size means a window
  // A size of 0 by 0 counts as none given, so full screen is combined with the remembered 1600 by
  // 900.
  EXPECT_EQ(ChooseWindowShape({0, 0, true}), (WindowShape{1600, 900, true}));
}

TEST_F(WindowShapeTest, AStoredSizeOutOfRangeIsReportedAndTheDefaultUsed) {
  LogLines log;
  PlayerPrefs::SetInt("WindowWidth", 2147483647);
  PlayerPrefs::SetInt("WindowHeight", -5);
  EXPECT_EQ(ChooseWindowShape({}), (WindowShape{1280, 720, false}));
  // Both stored values are out of range, yet they are reported together in a single warning.
  ASSERT_EQ(log.At(Log::Level::Warning).size(), 1u);
}

}  // namespace
