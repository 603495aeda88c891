// The house ads and the analytics as a player meets them: the real executable from
// a fresh store, through the start scene and the menu, with the settings a player
// may give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

// Runs `script` (a file under tests/scripts, or the text itself when `inlineScript`)
// in a folder of its own with `environment` ("NAME=value ...") set.
ProcessRun RunGame(const TempDir& dir, const std::string& environment, const std::string& script, bool inlineScript) {
  std::string scriptPath = TestScript(script);
  if (inlineScript) {
    scriptPath = (dir.path() / "script.txt").string();
    std::ofstream(scriptPath) << script;
  }
  return RunCommand("cd " + dir.path().string() + " && env " + environment + " " +
                    DriverCommand(scriptPath, dir.path() / "prefs.sqlite") + " 2>/dev/null");
}

bool Has(const std::string& output, const std::string& part) { return output.find(part) != std::string::npos; }

TEST(AdsScriptTest, EveryMenuAdPaysWhatItPromisesOnce) {
  const TempDir dir("sundown-ads-script");
  const ProcessRun run = RunGame(dir, "SUNDOWN_ADS=fill", "ads.txt", false);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ads-overlay.png"));
  // Three ads, each opened, rewarded and closed once.
  std::size_t rewards = 0;
  for (std::size_t at = run.output.find("\"kind\":\"reward\""); at != std::string::npos;
       at = run.output.find("\"kind\":\"reward\"", at + 1)) {
    ++rewards;
  }
  EXPECT_EQ(rewards, 3u);
  EXPECT_FALSE(Has(run.output, "\"kind\":\"error\""));
}

// The doubling's button pressed, then long enough for any ad to have run out.
constexpr const char* kTapTheDoubling =
    "until scene Menu\ntap AcceptPP\nwait 1\ntap ShowRewardAd\nwait 11\nexpect pref X2Money 1\n"
    "expect value ads.isVideo == 0\n";

TEST(AdsScriptTest, WithNoFillTheButtonDoesNothingAndSaysNothing) {
  const TempDir dir("sundown-ads-nofill");
  const ProcessRun run = RunGame(dir, "SUNDOWN_ADS=nofill", kTapTheDoubling, true);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(Has(run.output, "\"event\":\"ad\"")) << run.output;
  EXPECT_FALSE(Has(run.output, "ads:")) << run.output;
}

TEST(AdsScriptTest, AnAdThatCannotBeShownSendsTheErrorAndPaysNothing) {
  const TempDir dir("sundown-ads-error");
  const ProcessRun run = RunGame(dir, "SUNDOWN_ADS=error", kTapTheDoubling, true);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "\"event\":\"ad\",\"kind\":\"error\",\"error\":\"the house ad failed to show"))
      << run.output;
  EXPECT_FALSE(Has(run.output, "\"kind\":\"opened\""));
  EXPECT_FALSE(Has(run.output, "\"kind\":\"reward\""));
}

TEST(AdsScriptTest, AnalyticsTurnedOffWriteNothingThroughARace) {
  const TempDir dir("sundown-analytics-off");
  const ProcessRun run = RunGame(dir, "SUNDOWN_ANALYTICS=off",
                          "until scene Menu\ntap AcceptPP\nscene Map1\nautopilot on\nuntil event result 120\n"
                          "expect pref CheckPoint 1\n",
                          true);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "off"));
  EXPECT_FALSE(Has(run.output, "\"level\":\"error\"")) << run.output;
}

TEST(AdsScriptTest, AFailedAnalyticsCheckIsOneWarningLineAndTheGameGoesOn) {
  const TempDir dir("sundown-analytics-missing");
  const ProcessRun run = RunGame(dir, "SUNDOWN_ANALYTICS=" + (dir.path() / "gone" / "analytics.jsonl").string(),
                          "until scene Menu\ntap AcceptPP\nexpect text MenuMoney \"$ 0\"\n", true);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "\"level\":\"warning\",\"text\":\"analytics: could not resolve all dependencies: "
                              "missing-folder"))
      << run.output;
  EXPECT_FALSE(Has(run.output, "\"level\":\"error\"")) << "a failed service is no error";
  EXPECT_TRUE(Has(run.output, "\"event\":\"scene\",\"name\":\"Menu\""));
}

}  // namespace
