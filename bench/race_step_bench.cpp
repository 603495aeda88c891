// Wall time of one physics step of the sample race with the car alone, and the
// share of it spent outside Box2D's own solver step (as Box2D times it itself).
// Each iteration drives the first 500 steps (10 s) of a fresh race at full gas,
// one physics step per frame, so the car is really driving all the time.
//
//   build/bench/race_step_bench
#include <benchmark/benchmark.h>

#include <filesystem>

#include "support/SampleRace.h"
#include "vehicle/CarManager.h"

namespace {

constexpr int kSteps = 500;

void BM_SampleRaceStep(benchmark::State& state) {
  const auto directory = std::filesystem::temp_directory_path() / "sundown-race-bench";
  double solverMs = 0.0;
  double totalSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SampleRace race(directory);
      if (CarManager::instance) CarManager::instance->GasDown();
      state.ResumeTiming();
      race.Steps(kSteps, totalSeconds, solverMs);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["us_per_step"] = totalSeconds * 1e6 / steps;
  state.counters["box2d_us_per_step"] = solverMs * 1e3 / steps;
  state.counters["share_outside_box2d"] = 1.0 - (solverMs / 1e3) / totalSeconds;
}
BENCHMARK(BM_SampleRaceStep)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
