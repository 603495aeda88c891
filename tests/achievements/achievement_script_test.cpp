#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

// A new player's first race and the achievement window afterwards, played by the
// real executable from an empty store.
TEST(AchievementScriptTest, AFirstRaceEarnsPartsThatTheWindowThenShows) {
  const TempDir dir("sundown-achievements-script");
  const std::string command = std::string("cd ") + dir.path().string() + " && " + SUNDOWN_BINARY +
                              " --headless --seed 7 --lang en --script " SUNDOWN_TEST_SCRIPTS_DIR
                              "/achievements.txt --store " + (dir.path() / "prefs.sqlite").string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (std::size_t read = fread(buffer, 1, sizeof(buffer), pipe)) output.append(buffer, read);
  const int code = WEXITSTATUS(pclose(pipe));
  ASSERT_EQ(code, 0) << output;
  // The first kill; the first stage is not finished by a new car (it runs out of fuel),
  // so there is no first sunset yet.
  EXPECT_NE(output.find("\"event\":\"achievement\",\"id\":23,\"part\":1,\"points\":50"), std::string::npos);
  EXPECT_EQ(output.find("\"event\":\"achievement\",\"id\":4,"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "achievements-menu.png"));
}

}  // namespace
