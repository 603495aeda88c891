// Measures a recording of the game (sundown --headless --record-audio FILE):
//   measure_recording FILE [FROM TO]...
// prints the whole file's integrated loudness, sample peak, DC offset per channel,
// biggest sample-to-sample jump and loudest and median momentary loudness (400 ms),
// then the same for each window FROM..TO (s).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/Loudness.h"
#include "audio/WaveFile.h"

namespace {

void Report(const WaveFile& wave, const char* what, Loudness::Window w) {
  std::printf("%-16s %7.2f..%7.2f s  loudness %7.2f LUFS  rms %7.2f dBFS  peak %7.2f dBFS  jump %.4f  dc", what,
              static_cast<double>(w.from) / wave.sampleRate, static_cast<double>(w.to) / wave.sampleRate,
              Loudness::Integrated(wave.perChannel, wave.sampleRate, w), Loudness::ToDb(Loudness::Rms(wave.perChannel, w)),
              Loudness::ToDb(Loudness::Peak(wave.perChannel, w)), Loudness::MaxJump(wave.perChannel, w));
  for (const auto& channel : wave.perChannel) std::printf(" %+.5f", Loudness::Dc(channel, w));
  // The loudest moment and the median one: how far events stand out of the bed.
  std::vector<double> moments = Loudness::Momentary(wave.perChannel, wave.sampleRate, w);
  if (!moments.empty()) {
    std::sort(moments.begin(), moments.end());
    std::printf("  momentary max %.2f median %.2f LUFS", moments.back(), moments[moments.size() / 2]);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: measure_recording FILE [FROM TO]...\n");
    return 2;
  }
  const WaveFile wave = WaveFile::Read(argv[1]);
  if (!wave.error.empty() || wave.perChannel.empty()) {
    std::fprintf(stderr, "measure_recording: %s: %s\n", argv[1], wave.error.c_str());
    return 1;
  }
  std::printf("%s: %d Hz, %d channels\n", argv[1], wave.sampleRate, wave.channels);
  Report(wave, "whole", {0, wave.perChannel[0].size()});
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string name = std::string(argv[i]) + ".." + argv[i + 1];
    Report(wave, name.c_str(),
           Loudness::Seconds(std::atof(argv[i]), std::atof(argv[i + 1]), wave.sampleRate, wave.perChannel[0].size()));
  }
  return 0;
}
