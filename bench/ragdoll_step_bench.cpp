// Wall time of one physics step of the sample race (the first map) with 10, 50 and
// 100 zombie ragdolls active at once: every part body, joint and collider of each
// zombie simulated, lying and tumbling on the road next to the standing car. Each
// iteration times 250 steps (5 s) of a fresh race, one physics step per frame.
//
//   build/bench/ragdoll_step_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/Scene.h"
#include "platform/physics/Physics2D.h"
#include "support/SampleRace.h"
#include "world/Ragdoll.h"

namespace {

constexpr int kSteps = 250;

// Zombies of all four kinds, a metre and a half apart from x = 12 on, standing on the
// road, each switched to a ragdoll.
void SpawnRagdolls(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = 12.0f + 1.5f * static_cast<float>(i);
    const auto ground = Physics2D::Raycast({x, 40.0f}, {0.0f, -1.0f}, 80.0f, 1u << 0, false);
    const float y = ground ? ground->point.y : 0.0f;
    GameObject* zombie = scene.Instantiate("Zombie" + std::to_string(1 + i % 4), {x, y});
    if (!zombie) continue;
    GameObject& body = zombie->transform().GetChild(0)->gameObject();
    body.SetActive(true);
  }
}

void BM_RagdollStep(benchmark::State& state) {
  const int ragdolls = static_cast<int>(state.range(0));
  const auto directory = std::filesystem::temp_directory_path() / "sundown-ragdoll-bench";
  double solverMs = 0.0;
  double totalSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SampleRace race(directory);
      SpawnRagdolls(race.scene(), ragdolls);
      race.Frame();  // their set-up
      for (Ragdoll* ragdoll : race.scene().FindObjectsOfType<Ragdoll>()) ragdoll->ToggleRagdoll(true);
      state.ResumeTiming();
      race.Steps(kSteps, totalSeconds, solverMs);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["us_per_step"] = totalSeconds * 1e6 / steps;
  state.counters["box2d_us_per_step"] = solverMs * 1e3 / steps;
  state.counters["ragdolls"] = ragdolls;
}
BENCHMARK(BM_RagdollStep)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
