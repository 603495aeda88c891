#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

// A new player's first race and the achievement window afterwards, played by the
// real executable from an empty store.
TEST(AchievementScriptTest, AFirstRaceEarnsPartsThatTheWindowThenShows) {
  const TempDir dir("sundown-achievements-script");
  const ProcessRun run = RunCommand("cd " + dir.path().string() + " && " +
                                    DriverCommand(TestScript("achievements.txt"), dir.path() / "prefs.sqlite") + " 2>&1");
  const std::string& output = run.output;
  ASSERT_EQ(run.code, 0) << output;
  // The first kill; the first stage is not finished by a new car (it runs out of fuel),
  // so there is no first sunset yet.
  EXPECT_NE(output.find("\"event\":\"achievement\",\"id\":23,\"part\":1,\"points\":50"), std::string::npos);
  EXPECT_EQ(output.find("\"event\":\"achievement\",\"id\":4,"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "achievements-menu.png"));
}

}  // namespace
