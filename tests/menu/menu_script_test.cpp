// The menu's driver scripts through the real executable, as a new player's machine
// would run them: a fresh store, the start scene, the menu, a race and back.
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

TEST(MenuScriptTest, ALockedStageCannotBeRacedAndAnUnlockedOneCan) {
  int code = -1;
  const std::string output = RunScript("menu_locked_stage.txt", code);
  EXPECT_EQ(code, 0) << output;
  // "Race!" lit on the first stage, off on locked map 3, lit again on 1-1.
  const std::string field = "\"name\":\"LoadGame Button.interactable\",\"value\":";
  const std::size_t first = output.find(field + "true");
  const std::size_t locked = output.find(field + "false", first);
  const std::size_t again = output.find(field + "true", locked);
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_NE(locked, std::string::npos) << output;
  EXPECT_NE(again, std::string::npos) << output;
  EXPECT_EQ(output.find("\"name\":\"Map3\""), std::string::npos) << output;
  EXPECT_NE(output.find("\"event\":\"scene\",\"name\":\"Map1\""), std::string::npos) << output;
}

TEST(MenuScriptTest, TheSettingsSwitchTheGhostOffAndOnAndKeepTheChoice) {
  int code = -1;
  const std::string output = RunScript("ghost_setting.txt", code);
  EXPECT_EQ(code, 0) << output;
}

}  // namespace
