#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "ReplayCommand.h"
#include "common/Log.h"
#include "persistence/SaveLoadManager.h"
#include "replay/ReplayFile.h"
#include "support/TempDir.h"

namespace {

// A new player's way into a race: the privacy policy, the stage window, map 1
// stage 1.
constexpr const char* kIntoFirstStage = R"(until scene Menu 5
tap AcceptPP
wait 0.5
tap OpenStageWin
wait 0.5
tap SelectMap1
tap SelectStage1
tap LoadGame
until scene Map1 5
)";

// Then some driving of one's own before the autopilot takes over.
constexpr const char* kDrivingOfOnesOwn = R"(press Gas
wait 1.5
press TiltLeft
wait 0.4
press TiltRight
release TiltLeft
wait 0.3
release TiltRight
tap Boost
press Boost
wait 0.6
release Boost
autopilot on
until event result 120
autopilot off
wait 1
)";

struct Output {
  int code = 0;
  std::string events;
  std::string errors;
};

Output RunScript(const std::filesystem::path& store, const std::string& script, const std::string& ghost = "") {
  Log::SetEchoToStderr(false);
  GameOptions options;
  options.storePath = store;
  options.ghost = ghost;
  options.language = "en";
  GameSession session(options);
  std::ostringstream events, errors;
  std::istringstream in(script);
  HeadlessDriver driver(session, events, errors, "test.txt");
  const int code = driver.Run(in);
  return {code, events.str(), errors.str()};
}

Output Play(const std::filesystem::path& file) {
  Log::SetEchoToStderr(false);
  std::ostringstream events, errors;
  const int code = PlayReplayHeadless(file, GameOptions{}, events, errors);
  return {code, events.str(), errors.str()};
}

// The lines of the run's own events (not the driver's prints, scenes or logs) up to
// its result: the recording goes on for a second after it (a box effect may run out
// then), the playback ends with the run.
std::string RunEvents(const std::string& events) {
  static const std::regex kRunEvent(
      R"re(\{"t":[0-9.]+,"event":"(result|kill|break|blast|rocket|shot|rescue|trigger|boxEffect|notice|closing)".*)re");
  std::istringstream in(events);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (!std::regex_match(line, kRunEvent)) continue;
    kept += line + "\n";
    if (line.find("\"event\":\"result\"") != std::string::npos) break;
  }
  return kept;
}

class ReplayPlaybackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("sundown-replay");
    recorded_ = new Output(RunScript(dir_->path() / "prefs.sqlite", std::string(kIntoFirstStage) + kDrivingOfOnesOwn));
  }
  static void TearDownTestSuite() {
    delete recorded_;
    delete dir_;
  }
  static std::filesystem::path Recent() { return dir_->path() / "replays" / "recent" / "run-000001.sdreplay"; }
  // A copy of the recorded replay with one thing changed, written as a sound file.
  static std::filesystem::path Changed(const std::string& name, void (*change)(Replay&)) {
    ReplayFile::ReadResult read = ReplayFile::Load(Recent());
    EXPECT_TRUE(read.replay) << read.error;
    change(*read.replay);
    const std::filesystem::path file = dir_->path() / (name + ".sdreplay");
    EXPECT_TRUE(ReplayFile::Save(file, *read.replay));
    return file;
  }

  static TempDir* dir_;
  static Output* recorded_;
};

TempDir* ReplayPlaybackTest::dir_ = nullptr;
Output* ReplayPlaybackTest::recorded_ = nullptr;

TEST_F(ReplayPlaybackTest, APlaybackPrintsTheRecordedRunsEventsByteForByte) {
  ASSERT_EQ(recorded_->code, 0) << recorded_->errors;
  ASSERT_TRUE(std::filesystem::exists(Recent()));
  EXPECT_TRUE(std::filesystem::exists(dir_->path() / "replays" / "best" / "map1-stage1.sdreplay"));
  // A whole run of about 45 seconds is a few kB.
  EXPECT_LT(std::filesystem::file_size(Recent()), 8000u);

  const Output played = Play(Recent());
  EXPECT_EQ(played.code, 0) << played.errors;
  const std::string want = RunEvents(recorded_->events);
  EXPECT_NE(want.find("\"event\":\"result\""), std::string::npos);
  EXPECT_NE(want.find("\"event\":\"break\""), std::string::npos);
  EXPECT_EQ(RunEvents(played.events), want);
  EXPECT_NE(played.events.find("\"event\":\"replay\""), std::string::npos);
  EXPECT_NE(played.events.find("\"match\":true"), std::string::npos);
  // Twice the same: a playback changes nothing it reads.
  EXPECT_EQ(Play(Recent()).events, played.events);
}

TEST_F(ReplayPlaybackTest, APlaybackThatMakesAnotherRunSaysSoAndExitsOne) {
  struct Case {
    const char* name;
    void (*change)(Replay&);
    const char* messagePart;
  };
  const Case cases[] = {
      // The recorded presses no longer lead where the file says they led.
      {"OtherEnd", [](Replay& r) { r.outcome.endX += 3.0f; }, "ended at x"},
      // One press fewer: the car is driven differently from then on.
      {"LostPress",
       [](Replay& r) {
         for (ReplayFrameRun& run : r.frames) {
           if (!run.transitions.empty() && r.controls[run.transitions.front().control] == "TiltLeft") {
             run.transitions.erase(run.transitions.begin());
             return;
           }
         }
       },
       "the playback"},
      {"OtherStart", [](Replay& r) { r.randomDraws += 1; r.strength = 5.0f; }, "the playback"},
  };
  for (const Case& c : cases) {
    const Output played = Play(Changed(c.name, c.change));
    EXPECT_EQ(played.code, 1) << c.name;
    EXPECT_NE(played.errors.find("no longer matches this game"), std::string::npos) << c.name << ": " << played.errors;
    EXPECT_NE(played.errors.find(c.messagePart), std::string::npos) << c.name << ": " << played.errors;
    EXPECT_NE(played.events.find("\"match\":false"), std::string::npos) << c.name;
  }
}

TEST_F(ReplayPlaybackTest, AReplayOfAnotherVersionIsRefusedBeforeItPlays) {
  const Output played = Play(Changed("older", [](Replay& r) { r.gameVersion = "0.1.0"; }));
  EXPECT_EQ(played.code, 2);
  EXPECT_EQ(played.events, "");
  EXPECT_NE(played.errors.find("recorded by Sundown Run 0.1.0; this is Sundown Run " SUNDOWN_VERSION), std::string::npos)
      << played.errors;
}

TEST_F(ReplayPlaybackTest, ADamagedOrMissingFileIsAClearError) {
  std::string bytes;
  {
    std::ifstream in(Recent(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::filesystem::path cut = dir_->path() / "cut.sdreplay";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const Output damaged = Play(cut);
  EXPECT_EQ(damaged.code, 2);
  EXPECT_NE(damaged.errors.find("cut.sdreplay: the replay is damaged: the file ends inside"), std::string::npos)
      << damaged.errors;

  const Output missing = Play(dir_->path() / "nowhere.sdreplay");
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.errors.find("cannot read the replay"), std::string::npos) << missing.errors;
}

// The ghost: a friend's best run copied into a fresh game's replay folder drives
// beside the player on that stage, where the recording put the car, and a player
// who turned ghosts off sees none.
TEST_F(ReplayPlaybackTest, TheStagesBestRunDrivesAsAGhostWhereTheRecordedCarWent) {
  const TempDir friendDir("sundown-friend");
  std::filesystem::create_directories(friendDir.path() / "replays" / "best");
  std::filesystem::copy_file(dir_->path() / "replays" / "best" / "map1-stage1.sdreplay",
                             friendDir.path() / "replays" / "best" / "map1-stage1.sdreplay");
  const ReplayFile::ReadResult best = ReplayFile::Load(friendDir.path() / "replays" / "best" / "map1-stage1.sdreplay");
  ASSERT_TRUE(best.replay);

  // The friend's game is a program of its own: the stage this process just finished
  // does not open its menu on the next stage.
  SaveLoadManager::nextStage = false;
  const Output raced = RunScript(friendDir.path() / "prefs.sqlite", std::string(kIntoFirstStage) + R"(expect value ghost.active == 1
print value ghost.x
wait 4
print value ghost.seconds
print value ghost.x
print value ghost.y
print value ghost.angle
wait 0.55
print value ghost.seconds
print value ghost.x
print value ghost.y
print value ghost.angle
)");
  ASSERT_EQ(raced.code, 0) << raced.errors << raced.events;
  std::vector<double> printed;
  static const std::regex kPrinted(R"re("event":"print"[^\n]*"value":(-?[0-9.e+-]+)\})re");
  for (std::sregex_iterator it(raced.events.begin(), raced.events.end(), kPrinted), end; it != end; ++it) {
    printed.push_back(std::stod((*it)[1]));
  }
  ASSERT_EQ(printed.size(), 9u);
  EXPECT_NEAR(printed[0], best.replay->poses.front().x, 0.01);
  for (std::size_t at : {1u, 5u}) {
    const ReplayPose want = best.replay->PoseAt(printed[at]);
    EXPECT_NEAR(printed[at + 1], want.x, 1e-3);
    EXPECT_NEAR(printed[at + 2], want.y, 1e-3);
    EXPECT_NEAR(printed[at + 3], want.angle, 1e-2);
  }
  // The recorded car was well under way by then: the ghost moved with it.
  EXPECT_GT(printed[6] - printed[2], 1.0);

  // sundown --ghost off, then the same race; the setting is kept for the next start.
  const Output off = RunScript(friendDir.path() / "prefs-off.sqlite", std::string(kIntoFirstStage) + "expect value ghost.active == 0\n", "off");
  EXPECT_EQ(off.code, 0) << off.errors << off.events;
  SaveLoadManager::nextStage = false;
  const Output stillOff = RunScript(friendDir.path() / "prefs-off.sqlite", "until scene Menu 5\ntap OpenStageWin\nwait 0.5\n"
                                    "tap SelectMap1\ntap SelectStage1\ntap LoadGame\nuntil scene Map1 5\nexpect value ghost.active == 0\n");
  EXPECT_EQ(stillOff.code, 0) << stillOff.errors << stillOff.events;
}

}  // namespace
