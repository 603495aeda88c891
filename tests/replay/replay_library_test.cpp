/*
 * Builds small replays in memory, hands them to a library rooted in a temporary folder, and checks
 * what is then on disk or comes back as the best run. The runs differ in the distance they end at,
 * where a larger one ranks better, and in whether they carry a result. Lookups go by map, stage
 * and game version, so the two helpers must agree on map 2, stage 3 and version 0.9.0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Log.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "support/TempDir.h"

namespace {

Replay RunOf(float distance, bool withResult = true) {
  Replay replay;
  replay.gameVersion = "0.9.0";
  replay.map = 2;
  replay.stage = 3;
  replay.frames = {{10, 1.0f / 60.0f, {}}};
  replay.poses = {{0.0f, 0.0f, 0.0f}, {distance, 0.0f, 0.0f}};
  replay.outcome.hasResult = withResult;
  replay.outcome.endX = distance;
  return replay;
}

float BestDistance(const ReplayLibrary& library) {
  const auto best = library.Best(2, 3, "0.9.0");
  // A missing best reads as -1, a distance no run here has, so a comparison fails instead of
  // dereferencing null.
  return best ? best->outcome.endX : -1.0f;
}

TEST(ReplayLibraryTest, KeepsTheLastTwentyRunsAndRemovesTheOldest) {
  const TempDir dir("sundown-replays");
  ReplayLibrary library(dir.path() / "replays");
  // Runs 1 to 23 are kept; with 20 places, 1 to 3 go and 4 to 23 stay.
  for (int i = 1; i <= ReplayLibrary::kRecentRuns + 3; ++i) library.Keep(RunOf(static_cast<float>(i)));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "replays" / "recent")) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; the zero-padded numbers make text order the running order.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), static_cast<std::size_t>(ReplayLibrary::kRecentRuns));
  EXPECT_EQ(names.front(), "run-000004.sdreplay");
  EXPECT_EQ(names.back(), "run-000023.sdreplay");
}

TEST(ReplayLibraryTest, TheBestRunOfAStageIsReplacedOnlyByABetterOne) {
  const TempDir dir("sundown-replays");
  ReplayLibrary library(dir.path() / "replays");
  EXPECT_EQ(library.Best(2, 3, "0.9.0"), nullptr);
  library.Keep(RunOf(300.0f));
  library.Keep(RunOf(200.0f));
  EXPECT_EQ(BestDistance(library), 300.0f);
  // A run left before its result never becomes the best, however far it went.
  library.Keep(RunOf(900.0f, false));
  EXPECT_EQ(BestDistance(library), 300.0f);
  library.Keep(RunOf(400.0f));
  EXPECT_EQ(BestDistance(library), 400.0f);
  // Another stage's best is its own.
  EXPECT_EQ(library.Best(2, 2, "0.9.0"), nullptr);
  // Another version's best plays no ghost.
  EXPECT_EQ(library.Best(2, 3, "1.0.0"), nullptr);
}

TEST(ReplayLibraryTest, ADamagedBestIsReplacedByTheNextRun) {
  Log::SetEchoToStderr(false);
  const TempDir dir("sundown-replays");
  ReplayLibrary library(dir.path() / "replays");
  library.Keep(RunOf(300.0f));
  std::ofstream(library.BestPath(2, 3), std::ios::binary | std::ios::trunc) << "SDREPLAY garbage";
  EXPECT_EQ(library.Best(2, 3, "0.9.0"), nullptr);
  // 100 is less than the 300 kept before the damage, so it wins only if the unreadable file no
  // longer competes.
  library.Keep(RunOf(100.0f));
  EXPECT_EQ(BestDistance(library), 100.0f);
}

}  // namespace
