// How long the game's typical save takes: five values changed, then Save(), on
// a real file. Saves happen during play, inside a frame, so the worst one counts:
// besides the median and p99 it reports the maximum, the first save after each
// checkpoint (when the log starts over) and the longest Checkpoint() call the
// scene change pays. Each iteration is timed by hand and the distribution
// reported as counters; the framework's own time column is the mean.
//
//   SUNDOWN_BENCH_DIR=/var/tmp build/bench/prefs_save_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// The game checkpoints at scene changes; checkpointing every this many saves
// stands in for them, so the log is as long as it would be in play.
constexpr int kSavesPerScene = 500;

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
  return samples[rank];
}

// SUNDOWN_BENCH_DIR picks the disk to measure; the default temp folder may be a RAM disk.
fs::path MakeBenchDir() {
  const char* base = std::getenv("SUNDOWN_BENCH_DIR");
  const fs::path parent = base != nullptr ? fs::path(base) : fs::temp_directory_path();
  std::string pattern = (parent / "sundown-prefs-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void BM_FiveKeySave(benchmark::State& state) {
  const fs::path dir = MakeBenchDir();
  if (dir.empty()) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  {
    const auto store = PrefsStore::Open(dir / "prefs.sqlite");
    if (!store->IsPersistent()) state.SkipWithError("store fell back to memory");
    // Other keys beside the five, so the save updates a table of some size.
    for (int i = 0; i < 60; ++i) store->SetInt(std::string("record.").append(std::to_string(i)), i);
    store->Save();
    store->Checkpoint();

    std::vector<double> micros;
    std::vector<double> firstAfterCheckpoint;
    double checkpointMaxMicros = 0.0;
    bool afterCheckpoint = false;
    int run = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      store->SetInt("run.distance", run);
      store->SetInt("run.coins", run * 3);
      store->SetInt("run.best", run / 2);
      store->SetFloat("run.fuel", static_cast<float>(run) * 0.05f);
      store->SetFloat("run.time", static_cast<float>(run) * 0.1f);
      const bool saved = store->Save();
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      if (!saved) {
        state.SkipWithError("save failed");
        break;
      }
      state.SetIterationTime(elapsed.count());
      micros.push_back(elapsed.count() * 1e6);
      if (std::exchange(afterCheckpoint, false)) firstAfterCheckpoint.push_back(micros.back());
      if (++run % kSavesPerScene == 0) {
        // Outside the save's span, like a scene change, but timed on its own.
        const auto checkpointStart = std::chrono::steady_clock::now();
        store->Checkpoint();
        const std::chrono::duration<double> call = std::chrono::steady_clock::now() - checkpointStart;
        checkpointMaxMicros = std::max(checkpointMaxMicros, call.count() * 1e6);
        afterCheckpoint = true;
      }
    }
    const auto maxOf = [](const std::vector<double>& samples) {
      return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
    };
    state.counters["median_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = maxOf(micros);
    state.counters["first_after_checkpoint_median_us"] = Percentile(firstAfterCheckpoint, 0.50);
    state.counters["first_after_checkpoint_max_us"] = maxOf(firstAfterCheckpoint);
    state.counters["checkpoint_call_max_us"] = checkpointMaxMicros;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

BENCHMARK(BM_FiveKeySave)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Folding one scene's worth of saves back into the main file: what the scene
// change's Checkpoint() call costs the frame, and how long the fold then takes
// off it (until WaitForDisk() returns).
void BM_CheckpointAfterAScene(benchmark::State& state) {
  const fs::path dir = MakeBenchDir();
  if (dir.empty()) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  {
    const auto store = PrefsStore::Open(dir / "prefs.sqlite");
    int run = 0;
    double callMaxMicros = 0.0;
    for (auto _ : state) {
      for (int i = 0; i < kSavesPerScene; ++i, ++run) {
        store->SetInt("run.distance", run);
        store->SetFloat("run.fuel", static_cast<float>(run) * 0.05f);
        store->Save();
      }
      const auto start = std::chrono::steady_clock::now();
      store->Checkpoint();
      const auto called = std::chrono::steady_clock::now();
      store->WaitForDisk();
      const auto folded = std::chrono::steady_clock::now();
      callMaxMicros = std::max(callMaxMicros, std::chrono::duration<double>(called - start).count() * 1e6);
      state.SetIterationTime(std::chrono::duration<double>(folded - start).count());
    }
    state.counters["call_max_us"] = callMaxMicros;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

BENCHMARK(BM_CheckpointAfterAScene)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
