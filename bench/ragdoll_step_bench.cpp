// Wall time of one physics step of the sample race (the first map) with 10, 50 and
// 100 zombie ragdolls active at once: every part body, joint and collider of each
// zombie simulated, lying and tumbling on the road next to the standing car. Each
// iteration times 250 steps (5 s) of a fresh race, one physics step per frame.
//
// GameStep/N is the game's whole fixed step (components, contact delivery,
// transform sync and Box2D); BareBox2DStep/N copies the same world at the same
// moment into plain Box2D (support/BareWorld.h) and steps it alone, with the same
// time step and iterations. Their ratios are printed at the end, by wall and by
// CPU time.
//
// GameStepWith300Idle/10 adds 300 switched-off objects far down the road and prints
// what they add to a step.
//
//   build/bench/ragdoll_step_bench
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/BareWorld.h"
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

struct StepTime {
  double wall = 0.0;  // seconds per step
  double cpu = 0.0;
};
std::map<int, StepTime> gameSteps;
std::map<int, StepTime> bareSteps;
std::map<int, StepTime> idleSteps;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Objects far down the road, as a long stage holds them in segments the car has not
// reached: zombies and boxes, made and switched off before their first frame.
void SpawnIdle(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = 3000.0f + 2.0f * static_cast<float>(i);
    GameObject* object = scene.Instantiate(i % 2 == 0 ? "Zombie" + std::to_string(1 + (i / 2) % 4) : "Box", {x, 0.0f});
    if (object) object->SetActive(false);
  }
}

// A fresh race with the ragdolls down and tumbling, ready for the timed steps.
void SetUp(SampleRace& race, int ragdolls, int idle = 0) {
  SpawnIdle(race.scene(), idle);
  SpawnRagdolls(race.scene(), ragdolls);
  race.Frame();  // their set-up
  for (Ragdoll* ragdoll : race.scene().FindObjectsOfType<Ragdoll>()) ragdoll->ToggleRagdoll(true);
  race.Frame();  // the switch reaches Box2D in the next step: the copy must see it done
}

template <typename Steps>
void TimeSteps(benchmark::State& state, StepTime& total, Steps steps) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  steps();
  total.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  total.cpu += ThreadCpuSeconds() - cpuStart;
  (void)state;
}

void RunGameSteps(benchmark::State& state, int idle) {
  const int ragdolls = static_cast<int>(state.range(0));
  const auto directory = std::filesystem::temp_directory_path() / "sundown-ragdoll-bench";
  double solverMs = 0.0;
  double totalSeconds = 0.0;
  StepTime total;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SampleRace race(directory);
      SetUp(race, ragdolls, idle);
      state.ResumeTiming();
      TimeSteps(state, total, [&] { race.Steps(kSteps, totalSeconds, solverMs); });
      state.PauseTiming();
      if (const PhysicsWorld* world = PhysicsWorld::Find(race.scene())) {
        const b2World& native = *world->ExportNative().Get<b2World>();
        state.counters["bodies"] = native.GetBodyCount();
        state.counters["contacts_after"] = native.GetContactCount();
        state.counters["awake"] = BareWorld::AwakeBodies(native);
      }
    }
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  (idle > 0 ? idleSteps : gameSteps)[ragdolls] = {total.wall / steps, total.cpu / steps};
  state.counters["us_per_step"] = totalSeconds * 1e6 / steps;
  state.counters["box2d_us_per_step"] = solverMs * 1e3 / steps;
  state.counters["ragdolls"] = ragdolls;
}
void BM_GameStep(benchmark::State& state) { RunGameSteps(state, 0); }
BENCHMARK(BM_GameStep)->Name("GameStep")->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with 300 objects far down the road that are switched off before their
// first frame and never come on: they should cost the step next to nothing.
void BM_GameStepIdle(benchmark::State& state) { RunGameSteps(state, 300); }
BENCHMARK(BM_GameStepIdle)->Name("GameStepWith300Idle")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareBox2DStep(benchmark::State& state) {
  const int ragdolls = static_cast<int>(state.range(0));
  const auto directory = std::filesystem::temp_directory_path() / "sundown-ragdoll-bench";
  StepTime total;
  double solverMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SampleRace race(directory);
      SetUp(race, ragdolls);
      const PhysicsWorld* game = PhysicsWorld::Find(race.scene());
      if (!game) {
        state.SkipWithError("the race has no physics world");
        break;
      }
      BareWorld bare(*game);
      if (!BareWorld::FitsBits()) state.SkipWithError("a layer does not fit Box2D's category bits");
      const float dt = Time::FixedDeltaTime();
      const int velocity = Physics2D::velocityIterations();
      const int position = Physics2D::positionIterations();
      state.ResumeTiming();
      TimeSteps(state, total, [&] {
        for (int i = 0; i < kSteps; ++i) {
          bare.Step(dt, velocity, position);
          solverMs += bare.solverMilliseconds();
        }
      });
      state.PauseTiming();
      // Beside the game's: the same world, so about the same contacts after the same steps.
      state.counters["bodies"] = bare.bodyCount();
      state.counters["contacts_after"] = bare.contactCount();
      state.counters["pairs_apart"] = static_cast<double>(bare.pairsApart());
      state.counters["awake"] = bare.awakeCount();
    }
    state.ResumeTiming();
  }
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  bareSteps[ragdolls] = {total.wall / steps, total.cpu / steps};
  state.counters["us_per_step"] = total.wall * 1e6 / steps;
  state.counters["box2d_us_per_step"] = solverMs * 1e3 / steps;
  state.counters["ragdolls"] = ragdolls;
}
BENCHMARK(BM_BareBox2DStep)
    ->Name("BareBox2DStep")
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [ragdolls, game] : gameSteps) {
    const auto bare = bareSteps.find(ragdolls);
    if (bare == bareSteps.end() || bare->second.wall <= 0.0) continue;
    std::printf("%3d ragdolls: GameStep %.1f us, BareBox2DStep %.1f us: %.2fx by wall time; CPU %.1f / %.1f us: %.2fx\n",
                ragdolls, game.wall * 1e6, bare->second.wall * 1e6, game.wall / bare->second.wall, game.cpu * 1e6,
                bare->second.cpu * 1e6, game.cpu / bare->second.cpu);
  }
  for (const auto& [ragdolls, withIdle] : idleSteps) {
    const auto plain = gameSteps.find(ragdolls);
    if (plain == gameSteps.end() || plain->second.wall <= 0.0) continue;
    std::printf("%3d ragdolls and 300 idle objects: %.1f us against %.1f us: %+.1f%% by wall time, %+.1f%% CPU\n",
                ragdolls, withIdle.wall * 1e6, plain->second.wall * 1e6,
                (withIdle.wall / plain->second.wall - 1.0) * 100.0, (withIdle.cpu / plain->second.cpu - 1.0) * 100.0);
  }
  return 0;
}
