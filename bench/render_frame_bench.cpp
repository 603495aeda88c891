// Wall time to render one 1280 x 720 frame of the first map's race with the software
// renderer (what screenshots use), next to one frame of the game at the fixed step
// (one physics step with everything around it), on the same race moment.
//
//   build/bench/render_frame_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameSession.h"
#include "common/Log.h"
#include "platform/FrameLoop.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "vehicle/CarManager.h"

namespace {

// A race two seconds in at full gas.
std::unique_ptr<GameSession> StartRace() {
  Log::SetEchoToStderr(false);
  const auto directory = std::filesystem::temp_directory_path() / "sundown-render-bench";
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  GameOptions options;
  options.storePath = directory / "prefs.sqlite";
  options.language = "en";
  auto session = std::make_unique<GameSession>(options);
  FrameLoop::Get().LoadScene("Map1");
  for (int i = 0; i < 3; ++i) session->RunFrame(Time::FixedDeltaTime());
  if (CarManager::instance) CarManager::instance->GasDown();
  for (int i = 0; i < 100; ++i) session->RunFrame(Time::FixedDeltaTime());
  return session;
}

void BM_RenderRaceFrame(benchmark::State& state) {
  auto session = StartRace();
  const RenderOptions options;
  for (auto _ : state) {
    auto frame = RenderSceneOffscreen(SceneManager::GetActiveScene(), options, nullptr);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_RenderRaceFrame)->Unit(benchmark::kMillisecond);

// The window's case: one renderer kept from frame to frame, its fonts and text
// textures made once.
void BM_RenderRaceFrameKeptRenderer(benchmark::State& state) {
  auto session = StartRace();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    SceneRenderer painter(NativeRenderer::Wrap(renderer), ArtLibrary::Default());
    for (auto _ : state) painter.Render(SceneManager::GetActiveScene(), RenderOptions{});
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderRaceFrameKeptRenderer)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepFrame(benchmark::State& state) {
  auto session = StartRace();
  for (auto _ : state) session->RunFrame(Time::FixedDeltaTime());
}
BENCHMARK(BM_PhysicsStepFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
