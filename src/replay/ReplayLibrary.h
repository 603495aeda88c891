#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "replay/Replay.h"

// The replays kept in the player's data folder:
//   <folder>/recent/run-000001.sdreplay ...  the last kRecentRuns runs, oldest removed
//   <folder>/best/map1-stage1.sdreplay ...    the best run of each stage
// The folder is "replays" beside the preference store.
class ReplayLibrary final {
 public:
  static constexpr int kRecentRuns = 20;

  explicit ReplayLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path BestPath(int map, int stage) const;

  // Keeps the run among the recent ones (removing the oldest beyond kRecentRuns)
  // and as its stage's best when it beats the stored best, or the stored one cannot
  // be read or is of another version. Returns the recent file's path (empty when
  // it could not be written).
  std::filesystem::path Keep(const Replay& replay);

  // The stage's best run when there is one this version can play, else nullptr.
  std::shared_ptr<const Replay> Best(int map, int stage, const std::string& version) const;

 private:
  std::filesystem::path folder_;
};
