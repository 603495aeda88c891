// Wall time to render one 1280 x 720 frame of the first map's race with the software
// renderer (what screenshots use), next to one frame of the game at the fixed step
// (one physics step with everything around it), on the same race moment.
//
// RaceFrame (the window's case: one renderer kept from frame to frame) is set
// against ReferenceFrame, what a plain SDL program draws on the same software
// renderer in a frame of about the same content: 500 flat triangles and 50
// labels made once. Their ratio is printed at the end, by wall and by CPU time.
//
//   build/bench/render_frame_bench
//
// With SUNDOWN_RENDER_BENCH_PNG=DIR it also writes the race frame twice: as a
// screenshot draws it (race-fresh.png, a renderer made for it) and as the window
// does after a few frames (race-kept.png), to check that what the renderer keeps
// between frames changes nothing a player would see.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontSet.h"
#include "platform/scene/Time.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/OffscreenView.h"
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

// Mean wall and CPU seconds of one iteration, kept for the ratio at the end.
struct FrameTime {
  double wall = 0.0;
  double cpu = 0.0;
};
FrameTime raceFrame;
FrameTime referenceFrame;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times the loop's iterations as a whole, beside the framework's own figures.
template <typename Draw>
FrameTime TimeFrames(benchmark::State& state, Draw draw) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) draw();
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() / frames,
          (ThreadCpuSeconds() - cpuStart) / frames};
}

struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_RaceFrame(benchmark::State& state) {
  auto session = StartRace();
  const SoftwareTarget target;
  SceneRenderer painter(NativeRenderer::Wrap(target.renderer), ArtLibrary::Default());
  painter.Render(SceneManager::GetActiveScene(), RenderOptions{});  // its texts made once, as in the window
  raceFrame = TimeFrames(state, [&] { painter.Render(SceneManager::GetActiveScene(), RenderOptions{}); });
  if (const char* folder = std::getenv("SUNDOWN_RENDER_BENCH_PNG")) {
    const std::filesystem::path to(folder);
    std::string error;
    const Scene& scene = SceneManager::GetActiveScene();
    if (!SaveSceneScreenshot(scene, to / "race-fresh.png", RenderOptions{}, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    OffscreenView view(1280, 720);
    for (int i = 0; i < 3; ++i) view.Render(scene, RenderOptions{});
    if (!view.SavePng(to / "race-kept.png", &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
}
BENCHMARK(BM_RaceFrame)->Name("RaceFrame")->Unit(benchmark::kMillisecond);

void BM_ReferenceFrame(benchmark::State& state) {
  const SoftwareTarget target;
  // 500 flat triangles of 30 to 90 pixels across the screen, one colour each.
  std::vector<SDL_Vertex> vertices;
  for (int i = 0; i < 500; ++i) {
    const float x = static_cast<float>((i * 97) % 1240) + 20.0f;
    const float y = static_cast<float>((i * 53) % 680) + 20.0f;
    const float size = 30.0f + static_cast<float>((i * 31) % 60);
    const SDL_Color color{static_cast<Uint8>(i * 7), static_cast<Uint8>(i * 13), static_cast<Uint8>(i * 29), 255};
    vertices.push_back({{x, y}, color, {0.0f, 0.0f}});
    vertices.push_back({{x + size, y + size * 0.3f}, color, {0.0f, 0.0f}});
    vertices.push_back({{x + size * 0.2f, y + size}, color, {0.0f, 0.0f}});
  }
  // 50 labels, each a texture made once and drawn blended, as a plain program would.
  FontSet fonts(FontSet::Discover());
  std::vector<SDL_Texture*> labels;
  for (int i = 0; i < 50; ++i) {
    const FontSet::Mask mask = fonts.Render("Label " + std::to_string(i * 37), 24);
    if (mask.width <= 0 || mask.height <= 0) continue;
    SDL_Texture* texture = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             mask.width, mask.height);
    std::vector<Uint32> pixels(mask.coverage.size());
    for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = (Uint32{mask.coverage[p]} << 24) | 0x00FFFFFFu;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), mask.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    labels.push_back(texture);
  }
  if (labels.empty()) state.SkipWithError("no font to draw labels with");
  referenceFrame = TimeFrames(state, [&] {
    SDL_SetRenderDrawColor(target.renderer, 140, 184, 235, 255);
    SDL_RenderClear(target.renderer);
    SDL_RenderGeometry(target.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      int width = 0;
      int height = 0;
      SDL_QueryTexture(labels[i], nullptr, nullptr, &width, &height);
      const SDL_Rect at{static_cast<int>(i % 5) * 250 + 10, static_cast<int>(i / 5) * 70 + 10, width, height};
      SDL_RenderCopy(target.renderer, labels[i], nullptr, &at);
    }
    SDL_RenderFlush(target.renderer);
  });
  for (SDL_Texture* texture : labels) SDL_DestroyTexture(texture);
}
BENCHMARK(BM_ReferenceFrame)->Name("ReferenceFrame")->Unit(benchmark::kMillisecond);

void BM_PhysicsStepFrame(benchmark::State& state) {
  auto session = StartRace();
  for (auto _ : state) session->RunFrame(Time::FixedDeltaTime());
}
BENCHMARK(BM_PhysicsStepFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (raceFrame.wall > 0.0 && referenceFrame.wall > 0.0) {
    std::printf("RaceFrame %.2f ms, ReferenceFrame %.2f ms: %.2fx by wall time; %.2f / %.2f ms CPU: %.2fx\n",
                raceFrame.wall * 1e3, referenceFrame.wall * 1e3, raceFrame.wall / referenceFrame.wall,
                raceFrame.cpu * 1e3, referenceFrame.cpu * 1e3, raceFrame.cpu / referenceFrame.cpu);
  }
  return 0;
}
