// How long the game's art takes to read: every description under data/art, as the
// first frame of the game waits for it, and the largest single file (a map's
// backdrops: long point lists) on its own.
//
// Run: build/bench/art_load_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/DataPaths.h"
#include "platform/render/ArtLibrary.h"

namespace {

std::filesystem::path ArtFolder() { return DataDirectory() / "art"; }

std::string LargestFile() {
  std::filesystem::path largest;
  std::uintmax_t size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ArtFolder())) {
    if (entry.path().extension() == ".json" && entry.file_size() > size) size = entry.file_size(), largest = entry.path();
  }
  std::ifstream in(largest, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_LoadShippedArt(benchmark::State& state) {
  for (auto _ : state) {
    ArtLibrary art = ArtLibrary::Load(ArtFolder());
    benchmark::DoNotOptimize(art.FindSprite("ui.face.round"));
  }
}
BENCHMARK(BM_LoadShippedArt)->Unit(benchmark::kMillisecond);

void BM_ParseLargestFile(benchmark::State& state) {
  const std::string text = LargestFile();
  for (auto _ : state) {
    ArtLibrary art;
    std::string error;
    benchmark::DoNotOptimize(art.AddFromJson(text, &error));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLargestFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
