// Wall time of one physics step of the sample race with the car alone, and of
// Box2D's own step in the same world: the difference is what the game adds.
//
//   build/bench/race_step_bench
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GameSession.h"
#include "common/Log.h"
#include "platform/FrameLoop.h"
#include "platform/Scene.h"
#include "platform/ScenePhysics.h"
#include "platform/Time.h"
#include "vehicle/CarManager.h"

namespace {

// The sample race, driven at full gas, one physics step per frame.
class SampleRace {
 public:
  SampleRace() : session_(Options()) {
    Log::SetEchoToStderr(false);
    FrameLoop::Get().LoadScene("Map1");
    for (int i = 0; i < 3; ++i) session_.RunFrame(Time::FixedDeltaTime());
    if (CarManager::instance) CarManager::instance->GasDown();
    // Get the car rolling before measuring.
    for (int i = 0; i < 100; ++i) session_.RunFrame(Time::FixedDeltaTime());
  }
  ~SampleRace() { std::filesystem::remove_all(directory_); }

  void Frame() { session_.RunFrame(Time::FixedDeltaTime()); }
  ScenePhysics* physics() { return SceneManager::GetActiveScene().physics(); }

 private:
  static GameOptions Options() {
    GameOptions options;
    directory_ = std::filesystem::temp_directory_path() / "sundown-race-bench";
    std::filesystem::create_directories(directory_);
    options.storePath = directory_ / "prefs.sqlite";
    options.language = "en";
    return options;
  }
  static inline std::filesystem::path directory_;
  GameSession session_;
};

void BM_RaceFrameWithOneStep(benchmark::State& state) {
  SampleRace race;
  for (auto _ : state) race.Frame();
}
BENCHMARK(BM_RaceFrameWithOneStep)->Unit(benchmark::kMicrosecond);

void BM_Box2DStepOnly(benchmark::State& state) {
  SampleRace race;
  ScenePhysics* physics = race.physics();
  if (!physics) {
    state.SkipWithError("the sample race has no physics world");
    return;
  }
  for (auto _ : state) physics->Step(Time::FixedDeltaTime());
}
BENCHMARK(BM_Box2DStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
