// The first-start driver script through the real executable, as a new player's
// machine would run it: a fresh store, the start scene, the menu, a race and back.
#include <gtest/gtest.h>

#include <string>

#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

// Runs a script of tests/scripts on a fresh store; the output with the errors.
std::string RunScript(const std::string& script, int& code) {
  const TempDir dir("sundown-menu-script");
  ProcessRun run = RunCommand(DriverCommand(TestScript(script), dir.path() / "prefs.sqlite") + " 2>&1");
  code = run.code;
  return std::move(run.output);
}

TEST(MenuScriptTest, AFirstStartWalksFromThePrivacyPolicyToARaceAndBack) {
  int code = -1;
  const std::string output = RunScript("menu_first_start.txt", code);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("\"title\":\"Out of fuel\""), std::string::npos) << output;
  // The purchase after the race was stored with the garage's record.
  EXPECT_NE(output.find("\\\"upSpeed\\\":[100,"), std::string::npos) << output;
  EXPECT_NE(output.find("\"event\":\"quit\""), std::string::npos) << output;
}

TEST(MenuScriptTest, TheSettingsSwitchTheGhostOffAndOnAndKeepTheChoice) {
  int code = -1;
  const std::string output = RunScript("ghost_setting.txt", code);
  EXPECT_EQ(code, 0) << output;
}

}  // namespace
