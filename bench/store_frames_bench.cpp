// What storage costs the frames of whole driver runs: every Save() and
// Checkpoint() the game makes while a driver script plays (races, results,
// scene changes), timed on the frame's own thread, on a real file. Prints a
// histogram of each kind of call per script and every call over a millisecond
// with whether its thread slept in it (waited) or was preempted; the counters give
// the count, the maximum and how many took over a millisecond.
//
//   SUNDOWN_BENCH_DIR=/var/tmp build/bench/store_frames_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "common/Log.h"
#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// SUNDOWN_BENCH_DIR picks the disk to measure; the default temp folder may be a RAM disk.
fs::path MakeBenchDir() {
  const char* base = std::getenv("SUNDOWN_BENCH_DIR");
  const fs::path parent = base != nullptr ? fs::path(base) : fs::temp_directory_path();
  std::string pattern = (parent / "sundown-store-frames-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

constexpr std::array<double, 7> kBucketMicros = {50, 100, 250, 500, 1000, 2000, 5000};

double MaxOf(const std::vector<double>& samples) {
  return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}

void PrintHistogram(const std::string& title, const std::vector<double>& micros) {
  std::array<int, kBucketMicros.size() + 1> counts{};
  for (const double sample : micros) {
    const auto bucket = std::upper_bound(kBucketMicros.begin(), kBucketMicros.end(), sample) - kBucketMicros.begin();
    ++counts[static_cast<std::size_t>(bucket)];
  }
  std::printf("%s: %zu calls, longest %.0f us\n", title.c_str(), micros.size(), MaxOf(micros));
  double low = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (i < kBucketMicros.size()) {
      std::printf("  %6.0f - %6.0f us: %d\n", low, kBucketMicros[i], counts[i]);
      low = kBucketMicros[i];
    } else {
      std::printf("  %6.0f us and up: %d\n", low, counts[i]);
    }
  }
}

void BM_DriverRunStorage(benchmark::State& state, const std::string& script) {
  Log::SetEchoToStderr(false);
  const fs::path path = fs::path(SUNDOWN_SOURCE_DIR) / "tests" / "scripts" / script;
  std::vector<double> saves;
  std::vector<double> checkpoints;
  // Calls over a millisecond, with whether the thread slept (a wait on the disk or
  // a lock) or was preempted (the machine was busy) inside them.
  std::vector<std::string> longCalls;
  for (auto _ : state) {
    const fs::path dir = MakeBenchDir();
    if (dir.empty()) {
      state.SkipWithError("cannot make a temp folder");
      return;
    }
    {
      GameOptions options;
      options.storePath = dir / "prefs.sqlite";
      options.language = "en";
      options.seed = 7;
      GameSession session(options);
      session.store().SetCallTimer([&](std::string_view call, const PrefsStore::CallCost& cost) {
        const double micros = cost.seconds * 1e6;
        (call == "Checkpoint" ? checkpoints : saves).push_back(micros);
        if (micros > 1000.0) {
          longCalls.push_back(std::string(call) + " " + std::to_string(static_cast<int>(micros)) + " us, slept " +
                              std::to_string(cost.waits) + " times, preempted " + std::to_string(cost.preemptions) +
                              " times");
        }
      });
      std::ifstream file(path);
      std::ostringstream events;
      std::ostringstream errors;
      HeadlessDriver driver(session, events, errors, script);
      if (driver.Run(file) != 0) state.SkipWithError(("the script failed: " + errors.str()).c_str());
      session.store().SetCallTimer({});
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  PrintHistogram(script + " Save()", saves);
  PrintHistogram(script + " Checkpoint()", checkpoints);
  for (const std::string& line : longCalls) std::printf("  over 1 ms: %s\n", line.c_str());
  std::vector<double> all = saves;
  all.insert(all.end(), checkpoints.begin(), checkpoints.end());
  state.counters["calls"] = static_cast<double>(all.size());
  state.counters["save_max_us"] = MaxOf(saves);
  state.counters["checkpoint_max_us"] = MaxOf(checkpoints);
  state.counters["over_1ms"] =
      static_cast<double>(std::count_if(all.begin(), all.end(), [](double us) { return us > 1000.0; }));
}

// Scripts that race, show results and change scenes (the campaign: three whole
// runs from a fresh store through the menu, the race, the result and the garage).
BENCHMARK_CAPTURE(BM_DriverRunStorage, autopilot, std::string("autopilot.txt"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_DriverRunStorage, results, std::string("results.txt"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_DriverRunStorage, campaign, std::string("campaign.txt"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
