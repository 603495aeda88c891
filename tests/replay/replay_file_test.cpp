/*
 * Checks the replay format by writing one richly filled sample and reading it back, whole, cut
 * short or damaged at known bytes. A read gives either a replay or an error text, and the tests
 * look for fragments of that text. The damage is placed by searching for strings the sample
 * contains and counting bytes from there, so the sample's values and the order of fields in the
 * file are tied to the offsets used here. The last tests need no file: they cover poses between
 * samples and the ranking of runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "replay/Replay.h"
#include "replay/ReplayFile.h"

namespace {

// Fields mostly hold distinct, unusual values, so one that is dropped or swapped shows up when the
// replays are compared. The version text, the control names and the small counts also serve the
// damage cases, which rely on where they land in the file.
Replay SampleReplay() {
  Replay replay;
  replay.gameVersion = "0.9.0";
  replay.map = 4;
  replay.stage = 2;
  replay.car = 7;
  replay.upgrades = {3, 0.5f, 1.25f, 0.75f, 20, 2, 1, 4};
  replay.stageRecord = R"({"road":[true,true,false]})";
  replay.storedSound = 0.0f;
  replay.storedMusic = -1.0f;
  replay.language = 4;
  // Uses the top bit of all 64, so a seed cut to 32 bits on the way would not compare equal.
  replay.seed = 0xfedcba9876543210ull;
  replay.randomDraws = 12345;
  replay.stepAccumulator = 0.0133333;
  replay.timeScale = 1.0f;
  replay.strength = 62.5f;
  replay.startGameTime = 3.35;
  replay.carried = {2, 1.25f, -0.5f, true, true, false, 17, -2000.0f, true};
  replay.controls = {"Gas", "TiltLeft", "Boost"};
  // Each entry is a run of equal frames: how many, the length of one in seconds, and the presses
  // as an index into controls with down or up. The second is 240 frames of 1/60 s, 4 seconds, with
  // TiltLeft and Boost going down.
  replay.frames = {{1, 1.0f / 60.0f, {{0, true}}},
                   {240, 1.0f / 60.0f, {{1, true}, {2, true}}},
                   {3, 0.0213f, {{1, false}, {2, false}, {0, false}}}};
  // The file keeps poses in rounded steps, so the sample is rounded the same way first; otherwise
  // the exact comparison after reading would fail.
  replay.poses = {ReplayFile::Quantized({0.0f, 2.2f, 0.0f}), ReplayFile::Quantized({0.35f, 2.1f, -3.5f}),
                  ReplayFile::Quantized({-1.0f, 1.0f, 359.9f}), ReplayFile::Quantized({5000.12f, -40.0f, -720.3f}),
                  // A car that has rolled over and over: far more turn than any distance.
                  ReplayPose{1033.25f, 11.0f, -6296904.5f}};
  replay.outcome = {true, "Stage completed!", 0.0f, 560.61957f, true, 41.5f, 12, 5, 48, 0x0123456789abcdefull};
  return replay;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
  const Replay replay = SampleReplay();
  const std::string bytes = ReplayFile::Write(replay);
  const ReplayFile::ReadResult read = ReplayFile::Read(bytes);
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(*read.replay, replay);
  // A whole run is a few kB: far below the reader's bound.
  EXPECT_LT(bytes.size(), 400u);
}

TEST(ReplayFileTest, EveryCutShortFileIsAnErrorAndNoReplay) {
  const std::string bytes = ReplayFile::Write(SampleReplay());
  // Starts with the empty file and stops one byte short of the whole, so each field is cut at each
  // of its bytes.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const ReplayFile::ReadResult read = ReplayFile::Read(std::string_view(bytes).substr(0, size));
    EXPECT_FALSE(read.replay) << "cut at " << size;
    EXPECT_FALSE(read.error.empty()) << "cut at " << size;
  }
}

// One damage to a sound file: its bytes are found next to the texts it holds
// ("Boost", the last control's name, is followed by the frame count, then the
// first run: its frame count, its length, its press count and its presses).
struct DamageCase {
  const char* name;
  void (*damage)(std::string& bytes);
  const char* messagePart;
};

// Gives the first occurrence, so the text must not turn up earlier in the file than the place
// meant.
std::size_t Find(const std::string& bytes, std::string_view what) {
  const std::size_t at = bytes.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at;
}

// Overwrites four bytes in place, so the fields after it do not move. The offset need not be
// aligned for a float, hence memcpy.
void PutFloat(std::string& bytes, std::size_t at, float value) { std::memcpy(bytes.data() + at, &value, sizeof value); }

// Whole numbers are stored seven bits to a byte, with the high bit meaning that more follow;
// signed ones are doubled first, so the byte 14 reads as map 7. After "Boost" come the run count
// at +5, the first run's frame count at +6, its four-byte length at +7, its press count at +11 and
// its first press at +12, with the control above the lowest bit. Two bytes before "Gas" is the
// control count, ahead of the name's own length. The newer format's error must still name the
// version that recorded it.
const DamageCase kDamage[] = {
    {"NotAReplay", [](std::string& b) { b[0] = 'X'; }, "not a replay file"},
    {"NewerFormat", [](std::string& b) { b[8] = 9; }, "recorded by Sundown Run 0.9.0 in a replay format"},
    {"MapOutOfRange", [](std::string& b) { b[Find(b, "0.9.0") + 5] = 14; }, "the map 7 is outside 1..6"},
    {"ControlNotNamed", [](std::string& b) { b[Find(b, "Boost") + 12] = static_cast<char>(9 << 1 | 1); },
     "control 9, which the file does not name"},
    {"FrameLengthNotANumber",
     [](std::string& b) { PutFloat(b, Find(b, "Boost") + 7, std::numeric_limits<float>::quiet_NaN()); },
     "a frame's length is not a number"},
    {"FrameLengthTooLong", [](std::string& b) { PutFloat(b, Find(b, "Boost") + 7, 30.0f); },
     "a frame's length is not a number within its range"},
    {"TrailingBytes", [](std::string& b) { b.push_back('\0'); }, "bytes after the end"},
    {"HugeCount", [](std::string& b) { b.replace(Find(b, "Gas") - 2, 1, "\xff\xff\xff\xff\x0f"); }, "too many controls"},
    {"UnendingNumber", [](std::string& b) { b.replace(Find(b, "Gas") - 2, 1, std::string(12, '\xff')); },
     "a number too large"},
};

class ReplayDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ReplayDamageTest, IsRefusedWithAClearError) {
  std::string bytes = ReplayFile::Write(SampleReplay());
  GetParam().damage(bytes);
  const ReplayFile::ReadResult read = ReplayFile::Read(bytes);
  EXPECT_FALSE(read.replay);
  EXPECT_NE(read.error.find(GetParam().messagePart), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(Files, ReplayDamageTest, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayFileTest, APoseFartherThanAnyRoadIsRefused) {
  Replay replay = SampleReplay();
  replay.poses = {{0.0f, 0.0f, 0.0f}};
  std::string bytes = ReplayFile::Write(replay);
  // The single pose's three steps come just before the outcome's 42 bytes.
  const std::size_t at = bytes.size() - 42 - 3;
  // The 42 holds for this sample's outcome. If that changes size, the offset misses the pose, and
  // this stops the test before it damages some other field.
  ASSERT_EQ(bytes[at], 0);
  bytes.replace(at, 1, "\xfe\xff\xff\xff\xff\x01");  // +2^33 cm, about 86 000 km
  const ReplayFile::ReadResult read = ReplayFile::Read(bytes);
  EXPECT_FALSE(read.replay);
  EXPECT_NE(read.error.find("farther than any road"), std::string::npos) << read.error;
}

TEST(ReplayFileTest, AnotherVersionIsNamedInTheProblem) {
  const Replay replay = SampleReplay();
  EXPECT_EQ(ReplayFile::VersionProblem(replay, "0.9.0"), "");
  const std::string problem = ReplayFile::VersionProblem(replay, "1.0.0");
  EXPECT_NE(problem.find("recorded by Sundown Run 0.9.0"), std::string::npos) << problem;
  EXPECT_NE(problem.find("this is Sundown Run 1.0.0"), std::string::npos) << problem;
}

TEST(ReplayPoseTest, BetweenTwoPosesTheBodyIsWhereTheTimeLies) {
  Replay replay;
  replay.poseInterval = 0.1f;
  replay.poses = {{0.0f, 1.0f, 170.0f}, {1.0f, 3.0f, -170.0f}, {2.0f, 3.0f, -160.0f}};
  // 0.025 s is a quarter of the way to the second pose: x is 0.25, y is 1 + 2 * 0.25 = 1.5, and
  // the angle is 170 + 20 * 0.25 = 175.
  const ReplayPose quarter = replay.PoseAt(0.025);
  EXPECT_NEAR(quarter.x, 0.25f, 1e-4f);
  EXPECT_NEAR(quarter.y, 1.5f, 1e-4f);
  // From 170 to -170 degrees the body turns 20 degrees forward, not 340 back.
  EXPECT_NEAR(quarter.angle, 175.0f, 1e-3f);
  // Times outside the recording give the end poses exactly, with no extrapolation.
  EXPECT_EQ(replay.PoseAt(-1.0), replay.poses.front());
  EXPECT_EQ(replay.PoseAt(100.0), replay.poses.back());
}

TEST(ReplayRankTest, ReachingTheEndBeatsDrivingFarThenTheQuickerThenTheLonger) {
  auto run = [](bool finished, float racingTime, float distance) {
    Replay replay;
    replay.outcome.hasResult = true;
    replay.outcome.finished = finished;
    replay.outcome.racingTime = racingTime;
    replay.outcome.endX = distance;
    return replay;
  };
  struct Case {
    Replay candidate, incumbent;
    bool better;
  };
  // Time decides only between two finished runs: of two that did not finish, the slower one wins
  // by going farther. An equal run is not better, so the incumbent stays.
  const Case cases[] = {
      {run(true, 60.0f, 500.0f), run(false, 10.0f, 9000.0f), true},
      {run(false, 10.0f, 9000.0f), run(true, 60.0f, 500.0f), false},
      {run(true, 40.0f, 500.0f), run(true, 41.0f, 500.0f), true},
      {run(true, 41.0f, 500.0f), run(true, 41.0f, 500.0f), false},
      {run(false, 40.0f, 300.0f), run(false, 20.0f, 200.0f), true},
      {run(false, 20.0f, 200.0f), run(false, 40.0f, 300.0f), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBetterRun(c.candidate, c.incumbent), c.better);
}

}  // namespace
