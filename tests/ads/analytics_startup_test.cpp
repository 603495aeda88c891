// The analytics start-up: the dependency check, the default app, and a log that
// stays on the machine or, turned off, is not written at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/AnalyticsStartup.h"
#include "platform/system/Analytics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"
#include "support/TempDir.h"

namespace {

// Each test gets a folder of its own. The analytics service and the environment are shared by the
// whole process, so both SetUp and TearDown put them back.
class AnalyticsStartupTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    Analytics::ResetService();
    Analytics::SetEventsFile(dir.path() / "analytics.jsonl");
  }
  void TearDown() override {
    // The environment outlives a test in the same process. Without this, "off" or the missing path
    // from one test would still be set when the next one starts.
    unsetenv("SUNDOWN_ANALYTICS");
    Analytics::SetEventsFile({});
    Analytics::ResetService();
    LoopFixture::TearDown();
  }
  // Two frames are run because the dependency check does not finish inside the call that starts
  // it.
  void StartTheGame() {
    Load("StartScene", [](Scene& s) { s.CreateObject("Services").AddComponent<AnalyticsStartup>(); });
    RunFrames(2);
  }
  static void LogACheckpoint() {
    Analytics::LogEvent("CheckPoint", {{Analytics::kParameterLevel, 1}, {Analytics::kParameterLevelName, "CheckPoint"}});
  }
  std::filesystem::path File() const { return dir.path() / "analytics.jsonl"; }

  TempDir dir{"sundown-analytics-startup"};
  LogLines log;
};

TEST_F(AnalyticsStartupTest, TheCheckCompletesInALaterFrameAndBringsTheAppUp) {
  // The check is asynchronous: it is still open when the call returns, and one frame completes it.
  const auto check = Analytics::CheckAndFixDependenciesAsync();
  EXPECT_FALSE(check->IsDone());
  RunFrames(1);
  ASSERT_TRUE(check->IsDone());
  EXPECT_EQ(check->status(), Analytics::DependencyStatus::Available);

  // The direct check above has already used the service, so it is reset before the start-up
  // component makes its own check. The reset keeps the events file chosen in SetUp, as the
  // comparison with File() below shows.
  Analytics::ResetService();
  StartTheGame();
  EXPECT_TRUE(Analytics::App::IsUp());
  EXPECT_EQ(Analytics::App::DefaultInstance().eventsFile(), File());
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
  LogACheckpoint();
  std::ifstream in(File());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // The whole line is compared, so the parameter order and the bare integer 1 count as well as the
  // names.
  EXPECT_EQ(line, R"({"event":"CheckPoint","parameters":{"level":1,"level_name":"CheckPoint"}})");
}

TEST_F(AnalyticsStartupTest, AFailedCheckSaysWhyOnceAndTheGameGoesOnWithoutAnalytics) {
  const auto missing = dir.path() / "gone" / "analytics.jsonl";
  // The folder "gone" is not created, which makes the check fail. The variable wins over the file
  // given in SetUp, since the warning names this path.
  setenv("SUNDOWN_ANALYTICS", missing.c_str(), 1);
  StartTheGame();
  // A failed service: one warning, no error.
  const auto warnings = log.At(Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("missing-folder"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(missing.string()), std::string::npos) << warnings[0];
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
  EXPECT_FALSE(Analytics::App::IsUp());
  // Later events are dropped without a warning each.
  const std::size_t lines = log.lines.size();
  LogACheckpoint();
  LogACheckpoint();
  EXPECT_EQ(log.lines.size(), lines);
  // The failed check must not create the folder it misses.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  // The frames go on.
  RunFrames(10);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "StartScene");
}

TEST_F(AnalyticsStartupTest, TurnedOffNothingIsWrittenAndNoErrorIsShown) {
  // The variable also overrides the file set in SetUp: EventsFile() comes back empty and File()
  // does not appear on disk.
  setenv("SUNDOWN_ANALYTICS", "off", 1);
  StartTheGame();
  LogACheckpoint();
  EXPECT_TRUE(Analytics::IsOff());
  EXPECT_TRUE(Analytics::EventsFile().empty());
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
  EXPECT_FALSE(std::filesystem::exists(File()));
  // Not a file named "off" either.
  EXPECT_FALSE(std::filesystem::exists("off"));
}

}  // namespace
