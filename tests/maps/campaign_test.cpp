#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// The real executable on a fresh store, as a player's machine runs it.
std::string RunCampaign(const std::filesystem::path& store, int seed, int& code,
                        const std::string& script = "campaign.txt", const std::filesystem::path& data = {}) {
  std::filesystem::remove(store);
  const std::string command = (data.empty() ? std::string() : "SUNDOWN_DATA=" + data.string() + " ") +
                              std::string(SUNDOWN_BINARY) + " --headless --seed " + std::to_string(seed) +
                              " --lang en --script " SUNDOWN_TEST_SCRIPTS_DIR "/" + script + " --store " +
                              store.string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t read = fread(buffer, 1, sizeof(buffer), pipe)) output.append(buffer, read);
  code = WEXITSTATUS(pclose(pipe));
  return output;
}

std::vector<nlohmann::json> CampaignEvents(const std::string& output) {
  std::vector<nlohmann::json> runs;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("event", "") == "campaign") runs.push_back(event);
  }
  return runs;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(CampaignTest, OneSeedPlaysTheSameCampaignByteForByte) {
  const TempDir dir("sundown-campaign");
  int firstCode = -1;
  int secondCode = -1;
  const std::string first = RunCampaign(dir.path() / "prefs.sqlite", 3, firstCode);
  const std::string second = RunCampaign(dir.path() / "prefs.sqlite", 3, secondCode);
  ASSERT_EQ(firstCode, 0) << first;
  EXPECT_EQ(secondCode, 0);
  EXPECT_EQ(first, second);
  // One event per run, the first run on the first stage of the first map, from the menu.
  EXPECT_EQ(CountOf(first, "\"event\":\"campaign\""), 3) << first;
  EXPECT_NE(first.find("\"event\":\"campaign\",\"run\":1,\"map\":1,\"stage\":1,\"car\":0"), std::string::npos);
  EXPECT_NE(first.find("\"event\":\"scene\",\"name\":\"Menu\""), std::string::npos);
  // The bonus ad is never watched.
  EXPECT_EQ(first.find("\"event\":\"bonus\""), std::string::npos);
}

// The greedy player spends what the first run earned before the second; the speedrun
// player never buys.
TEST(CampaignTest, GreedyBuysWithTheFirstRunsMoneyAndSpeedrunBuysNothing) {
  const TempDir dir("sundown-campaign-policies");
  int code = -1;
  const auto greedy = CampaignEvents(RunCampaign(dir.path() / "prefs.sqlite", 3, code));
  ASSERT_EQ(code, 0);
  ASSERT_EQ(greedy.size(), 3u);
  EXPECT_TRUE(greedy[0]["bought"].empty());
  EXPECT_FALSE(greedy[1]["bought"].empty());
  EXPECT_LT(greedy[1]["money"].get<int>(), greedy[0]["earned"].get<int>());
  EXPECT_GE(greedy[1]["money"].get<int>(), 0);

  const auto speedrun = CampaignEvents(RunCampaign(dir.path() / "prefs.sqlite", 3, code, "campaign-speedrun.txt"));
  ASSERT_EQ(code, 0);
  ASSERT_EQ(speedrun.size(), 3u);
  int earned = 0;
  for (const auto& run : speedrun) {
    EXPECT_TRUE(run["bought"].empty());
    // Without purchases the money before a run is all that the runs before it earned.
    EXPECT_EQ(run["money"].get<int>(), earned);
    earned += run["earned"].get<int>();
  }
}

// A new car runs out of fuel before the first stage's end; what its runs earn buys
// the upgrades that bring it there, and the finish earns the first sunset and opens
// the second stage.
TEST(CampaignTest, TheFirstStageTakesUpgradesAndItsFinishOpensTheNext) {
  const TempDir dir("sundown-campaign-first");
  int code = -1;
  const std::string output = RunCampaign(dir.path() / "prefs.sqlite", 1, code, "campaign-first-stage.txt");
  ASSERT_EQ(code, 0) << output;
  const auto runs = CampaignEvents(output);
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_EQ(runs[0]["title"], "Out of fuel");
  std::size_t finished = 0;
  while (finished < runs.size() && !runs[finished]["finished"].get<bool>()) ++finished;
  ASSERT_LT(finished, runs.size() - 1) << output;
  EXPECT_GE(finished, 2u) << "a new player should need a few runs for the first stage";
  for (std::size_t i = 0; i <= finished; ++i) {
    EXPECT_EQ(runs[i]["map"], 1);
    EXPECT_EQ(runs[i]["stage"], 1);
  }
  EXPECT_EQ(runs[finished]["title"], "Stage completed!");
  EXPECT_EQ(runs[finished + 1]["stage"], 2);
  // First Sunset comes with the finishing run, not before it.
  const std::string sunset = "\"event\":\"achievement\",\"id\":4,";
  const std::string finishing = "\"event\":\"campaign\",\"run\":" + std::to_string(finished + 1) + ",";
  const std::string before = "\"event\":\"campaign\",\"run\":" + std::to_string(finished) + ",";
  ASSERT_NE(output.find(sunset), std::string::npos) << output;
  EXPECT_LT(output.find(sunset), output.find(finishing));
  EXPECT_GT(output.find(sunset), output.find(before));
}

TEST(CampaignTest, AFinishedStageLeadsToTheNextOne) {
  const TempDir dir("sundown-campaign-next");
  int code = -1;
  const std::string output = RunCampaign(dir.path() / "prefs.sqlite", 1, code);
  ASSERT_EQ(code, 0) << output;
  const auto firstFinished = output.find("\"run\":1,\"map\":1,\"stage\":1");
  ASSERT_NE(firstFinished, std::string::npos) << output;
  if (output.find("\"finished\":true", firstFinished) < output.find("\"run\":2", firstFinished)) {
    EXPECT_NE(output.find("\"run\":2,\"map\":1,\"stage\":2"), std::string::npos) << output;
  } else {
    EXPECT_NE(output.find("\"run\":2,\"map\":1,\"stage\":1"), std::string::npos) << output;
  }
}

}  // namespace

namespace {

// A copy of the game's data in which stage 2-1 ends past the end of its road, so
// that no car finishes it: the scenes are copied, everything else is linked.
std::filesystem::path DataWithEndlessStage(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path data = folder / "data";
  fs::create_directories(data);
  for (const auto& entry : fs::directory_iterator(SUNDOWN_DATA_DIR)) {
    if (entry.path().filename() == "scenes") {
      fs::copy(entry.path(), data / "scenes", fs::copy_options::recursive);
    } else {
      fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    }
  }
  const fs::path map = data / "scenes" / "Map2.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(map));
  for (auto& object : scene["objects"]) {
    for (auto& component : object["components"]) {
      if (component.value("type", "") == "GameManager") component["endPos"][0] = {3000, 0};
    }
  }
  std::ofstream(map) << scene.dump();
  return data;
}

}  // namespace

// Car 0 has everything bought and fails the stage twice: the greedy player tries the
// best car it has unlocked for one run with its savings, goes back to car 0 when that
// run got less far, and tries the new car again with the savings since after two more
// failures. Nothing is bought for car 0 meanwhile: the money waits for the new car.
TEST(CampaignTest, ATrialCarThatDrivesLessFarGivesWayToTheOldCarUntilTwoMoreFailures) {
  const TempDir dir("sundown-campaign-trial");
  const std::filesystem::path data = DataWithEndlessStage(dir.path());
  int code = -1;
  const std::string output = RunCampaign(dir.path() / "prefs.sqlite", 1, code, "campaign-trial.txt", data);
  ASSERT_EQ(code, 0) << output;
  const auto runs = CampaignEvents(output);
  ASSERT_EQ(runs.size(), 6u) << output;
  const std::vector<int> cars = {0, 0, 2, 0, 0, 2};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    EXPECT_EQ(runs[i]["map"], 2);
    EXPECT_EQ(runs[i]["stage"], 1);
    EXPECT_FALSE(runs[i]["finished"].get<bool>());
    EXPECT_EQ(runs[i]["car"], cars[i]) << output;
    const int before = i == 0 ? 600 : runs[i - 1]["money"].get<int>() + runs[i - 1]["earned"].get<int>();
    if (cars[i] == 0) {
      EXPECT_TRUE(runs[i]["bought"].empty());
      EXPECT_EQ(runs[i]["money"].get<int>(), before);
    } else {
      // The savings go to the car on trial.
      EXPECT_FALSE(runs[i]["bought"].empty());
      EXPECT_LT(runs[i]["money"].get<int>(), before);
    }
  }
  // Why car 0 came back: the trial got less far than car 0's best run on the stage.
  EXPECT_LT(runs[2]["distance"].get<int>(),
            std::max(runs[0]["distance"].get<int>(), runs[1]["distance"].get<int>()));
}
