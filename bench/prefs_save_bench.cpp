// How long the game's typical save takes: five values changed, then Save(), on
// a real file. Saves happen during play, so the tail (p99) matters as much as
// the median. Each iteration is timed by hand and the distribution reported as
// counters; the framework's own time column is the mean.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/PrefsStore.h"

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
      if (++run % kSavesPerScene == 0) store->Checkpoint();  // outside the timed span, like a scene change
    }
    state.counters["median_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.empty() ? 0.0 : *std::max_element(micros.begin(), micros.end());
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

BENCHMARK(BM_FiveKeySave)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What the scene change pays instead: folding one scene's worth of saves back
// into the main file.
void BM_CheckpointAfterAScene(benchmark::State& state) {
  const fs::path dir = MakeBenchDir();
  if (dir.empty()) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  {
    const auto store = PrefsStore::Open(dir / "prefs.sqlite");
    int run = 0;
    for (auto _ : state) {
      for (int i = 0; i < kSavesPerScene; ++i, ++run) {
        store->SetInt("run.distance", run);
        store->SetFloat("run.fuel", static_cast<float>(run) * 0.05f);
        store->Save();
      }
      const auto start = std::chrono::steady_clock::now();
      store->Checkpoint();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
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
