/*
 * Stores finished runs as numbered files and keeps one best run for each map and stage. Keep
 * writes the new run first, then trims the old ones and then decides on the best, so a run that
 * cannot be written changes nothing. There is no index: the numbers are read back from the file
 * names each time.
 */
#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

#include "replay/ReplayFile.h"

namespace {

constexpr std::string_view kRunPrefix = "run-";

// The run's number from "run-000012.sdreplay", or -1 for any other name.
long RunNumber(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::string_view extension = ReplayFile::kExtension;
  // The name must be longer than prefix and extension together, so at least one character is left
  // for the number.
  if (name.size() <= kRunPrefix.size() + extension.size() || name.rfind(kRunPrefix, 0) != 0 ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
    return -1;
  }
  long number = -1;
  const char* first = name.data() + kRunPrefix.size();
  const char* last = name.data() + name.size() - extension.size();
  const auto result = std::from_chars(first, last, number);
  // The whole middle part has to be the number: "run-12x.sdreplay" parses as 12 but stops at the x
  // and is refused.
  return result.ec == std::errc() && result.ptr == last ? number : -1;
}

std::string RunName(long number) {
  std::string digits = std::to_string(number);
  // 12 becomes "000012". Numbers beyond six digits just grow longer, and Keep still orders them
  // rightly because it sorts by value.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return std::string(kRunPrefix) + digits + ReplayFile::kExtension;
}

}  // namespace

std::filesystem::path ReplayLibrary::BestPath(int map, int stage) const {
  return folder_ / "best" / ("map" + std::to_string(map) + "-stage" + std::to_string(stage) + ReplayFile::kExtension);
}

std::filesystem::path ReplayLibrary::Keep(const Replay& replay) {
  const std::filesystem::path recent = folder_ / "recent";
  std::vector<std::pair<long, std::filesystem::path>> runs;
  std::error_code ec;
  // With an error code a missing folder simply yields no runs, so the first run gets number 1.
  for (std::filesystem::directory_iterator it(recent, ec), end; !ec && it != end; it.increment(ec)) {
    const long number = RunNumber(it->path());
    if (number >= 0) runs.emplace_back(number, it->path());
  }
  std::sort(runs.begin(), runs.end());
  const long next = runs.empty() ? 1 : runs.back().first + 1;
  const std::filesystem::path written = recent / RunName(next);
  if (!ReplayFile::Save(written, replay)) return {};
  runs.emplace_back(next, written);
  // With 21 runs only index 0, the oldest, goes. Adding on the left avoids size() - kRecentRuns,
  // which would wrap below zero when there are few runs.
  for (std::size_t i = 0; i + kRecentRuns < runs.size(); ++i) std::filesystem::remove(runs[i].second, ec);

  const std::filesystem::path best = BestPath(replay.map, replay.stage);
  const ReplayFile::ReadResult stored = ReplayFile::Load(best);
  const bool replace = !stored.replay || stored.replay->gameVersion != replay.gameVersion || IsBetterRun(replay, *stored.replay);
  // A run without a result is never stored as best, even where there is none yet.
  if (replace && replay.outcome.hasResult) ReplayFile::Save(best, replay);
  return written;
}

// A replay without poses also gives nullptr, as it has no path to show.
std::shared_ptr<const Replay> ReplayLibrary::Best(int map, int stage, const std::string& version) const {
  std::error_code ec;
  const std::filesystem::path best = BestPath(map, stage);
  if (!std::filesystem::exists(best, ec)) return nullptr;
  ReplayFile::ReadResult stored = ReplayFile::Load(best);
  if (!stored.replay || !ReplayFile::VersionProblem(*stored.replay, version).empty() || stored.replay->poses.empty()) {
    return nullptr;
  }
  return std::make_shared<const Replay>(std::move(*stored.replay));
}
