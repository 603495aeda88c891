/*
 * Runs the game as a child process with bad arguments, bad scripts and damaged data, and judges it
 * by its exit status and printed text. Status 2 means the arguments were refused, 1 that the
 * script or the data failed, 0 that the script finished. The fixture gives each test a temporary
 * folder for its script and store. The last test creates GameSession objects in this process
 * instead, because it asks Analytics directly for its path.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameSession.h"
#include "platform/system/Analytics.h"
#include "platform/store/PrefsStore.h"
#include "support/LogLines.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

// Standard output and standard error together.
ProcessRun RunGame(const std::string& arguments) { return RunCommand(std::string(SUNDOWN_BINARY) + " " + arguments + " 2>&1"); }

class DriverArgumentsTest : public ::testing::Test {
 protected:
  // Each call overwrites the same script.txt, so a path returned earlier then names the new text;
  // run one script before writing the next. The stream is a temporary that closes at the end of
  // its statement, so the child process finds the whole text on disk.
  std::string Script(const std::string& text) {
    const auto file = dir.path() / "script.txt";
    std::ofstream(file) << text;
    return file.string();
  }
  std::string Store() const { return (dir.path() / "prefs.sqlite").string(); }

  TempDir dir{"sundown-arguments"};
};

// A run that could not do what it was asked must never exit 0.
TEST_F(DriverArgumentsTest, BadArgumentsAreUsageErrors) {
  const std::string script = Script("quit\n");
  struct Case {
    std::string arguments;
    const char* expected;
  };
  // The arguments pass through a shell: '' arrives as an empty argument, and the redirection
  // RunGame appends is taken out, so the trailing --store really has no value.
  const Case cases[] = {
      {"--headless --script " + script + " --store ''", "usage: sundown"},
      {"--headless --script " + dir.path().string() + " --store " + Store(), "is a folder, not a file"},
      {"--headless --script " + (dir.path() / "missing.txt").string() + " --store " + Store(), "cannot read the script"},
      {"--headless --script " + script + " --store", "usage: sundown"},
      {"--headless --script " + script + " --seed -4", "usage: sundown"},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunGame(c.arguments);
    EXPECT_EQ(run.code, 2) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.arguments << "\n" << run.output;
  }
  // Two of the cases name a usable store path, so a missing file here shows that the game refused
  // them before creating a store.
  EXPECT_FALSE(std::filesystem::exists(Store()));
}

TEST_F(DriverArgumentsTest, ScriptsThatWouldHangOrLieAreErrors) {
  struct Case {
    std::string script;
    const char* expected;
  };
  // The numbers probe different limits: 1e9 and 1e300 are valid doubles above 3600, while 1e999 is
  // beyond a double's range of about 1.8e308 and is reported as no number at all. The
  // 70000-character line exceeds 64 KiB, which is 65536.
  const Case cases[] = {
      {"wait 1e9\n", "wait is limited to 3600 seconds of game time"},
      {"wait 1e300\n", "wait is limited to 3600 seconds"},
      {"wait 1e999\n", "wait needs a number of seconds"},
      {"until scene Nowhere 1e9\n", "the time limit of until is at most 3600 seconds"},
      {"wait 0\n" + std::string(70000, 'x') + "\n", "the line is longer than 64 KiB"},
      {"screenshot " + (dir.path() / "no-such-folder" / "shot.png").string() + "\n", "cannot write screenshot"},
      {"screenshot /dev/null\n", "is not a regular file"},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunGame("--headless --script " + Script(c.script) + " --store " + Store());
    // Script and output are cut in the failure message because one case holds a line of 70000
    // characters.
    EXPECT_EQ(run.code, 1) << c.script.substr(0, 60) << "\n" << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.script.substr(0, 60) << "\n"
                                                              << run.output.substr(0, 2000);
  }
  // Nothing half-written is left where a screenshot failed.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// Without a scene it needs the game says which file is broken and stops with 1,
// instead of running a script against an empty screen and passing.
TEST_F(DriverArgumentsTest, ABrokenSceneFileStopsTheRunNamingIt) {
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data / "scenes");
  std::ofstream(data / "scenes" / "build.json") << R"(["StartScene"])";
  std::ofstream(data / "scenes" / "StartScene.json") << R"({"objects": [)";
  // An assignment in front of a command sets the variable for that command only, so the test's own
  // environment stays unchanged.
  const std::string withData = "SUNDOWN_DATA=" + data.string() + " ";
  const ProcessRun first = RunCommand(withData + SUNDOWN_BINARY + " --headless --script " + Script("wait 1\n") +
                                      " --store " + Store() + " 2>&1");
  const std::string& output = first.output;
  EXPECT_EQ(first.code, 1) << output;
  EXPECT_NE(output.find("scenes/StartScene.json: the scene cannot be read (not valid JSON"), std::string::npos) << output;

  // The same for a scene the script asks for later.
  std::ofstream(data / "scenes" / "build.json", std::ios::trunc) << R"(["StartScene", "Broken"])";
  // StartScene is now valid, though empty, and Broken is listed without having a file. The run
  // therefore gets past its start and fails at the script's scene command, with "missing" as the
  // reason instead of "not valid JSON".
  std::ofstream(data / "scenes" / "StartScene.json", std::ios::trunc) << R"({"objects": []})";
  const ProcessRun later = RunCommand(withData + SUNDOWN_BINARY + " --headless --script " +
                                      Script("scene Broken\nwait 1\n") + " --store " + Store() + " 2>&1");
  EXPECT_EQ(later.code, 1) << later.output;
  EXPECT_NE(later.output.find("scenes/Broken.json: the scene cannot be read (missing)"), std::string::npos) << later.output;
  // An error event, and never the scene announced as if it had started.
  EXPECT_NE(later.output.find("\"event\":\"error\""), std::string::npos) << later.output;
  EXPECT_EQ(later.output.find("\"name\":\"Broken\""), std::string::npos) << later.output;
}

TEST_F(DriverArgumentsTest, AScreenshotIsWrittenWholeUnderItsName) {
  const auto shot = dir.path() / "shot.png";
  const ProcessRun run = RunGame("--headless --script " + Script("wait 0.1\nscreenshot " + shot.string() + "\n") +
                          " --store " + Store());
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_TRUE(std::filesystem::exists(shot));
  // The lower bound rules out an empty or barely begun file without tying the test to an exact
  // size.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  std::ifstream png(shot, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips the
  // first byte. A short read leaves zeros in the array and fails here.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// Given a device as its store, the game keeps the store in memory; its analytics
// log must not follow that path into the system's device folder, and it never
// makes folders of its own.
TEST_F(DriverArgumentsTest, AnalyticsStayOutOfARefusedStoresFolder) {
  // The data home points into the temporary folder, so the expected fallback path is known and the
  // user's own folder is not involved. The two variables are unset so that values from the
  // surrounding shell cannot reach the sessions.
  const auto home = dir.path() / "home";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  ::unsetenv("SUNDOWN_ANALYTICS");
  ::unsetenv("SUNDOWN_STORE");
  LogLines log;
  {
    GameOptions options;
    options.storePath = "/dev/null";
    GameSession session(options);
    EXPECT_FALSE(session.store().IsPersistent());
    // With a store that is not persistent the log goes under the data home; with a real store
    // file, as in the next block, it sits beside that file.
    EXPECT_EQ(Analytics::EventsFile(), home / "sundown-run" / "analytics.jsonl");
  }
  {
    GameOptions options;
    options.storePath = Store();
    GameSession session(options);
    EXPECT_EQ(Analytics::EventsFile(), dir.path() / "analytics.jsonl");
    Analytics::LogEvent("CheckPoint", {{Analytics::kParameterLevel, 1}});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.jsonl"));
  }
  // The folder "gone" does not exist, so this event has to end in a warning and must not create
  // the folder.
  Analytics::SetEventsFile(dir.path() / "gone" / "analytics.jsonl");
  Analytics::LogEvent("CheckPoint", {{Analytics::kParameterLevel, 1}});
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  EXPECT_FALSE(log.At(Log::Level::Warning).empty());
  // The events file is static state that outlives this test, so it is cleared rather than left
  // pointing into a temporary folder.
  Analytics::SetEventsFile({});
}

}  // namespace
