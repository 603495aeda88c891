#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

// A rendered sound: mono 16-bit samples at one sample rate.
struct PcmClip {
  std::string name;
  int sampleRate = 22050;
  bool loop = false;
  bool music = false;  // follows the music volume, not the sound volume
  AudioGroup group = AudioGroup::Effects;
  float level = 1.0f;  // linear level in the mix (the description's levelDb)
  std::vector<std::int16_t> samples;
  // The loudest sample (0..1) of each block of kPeakBlock samples: the limiter
  // looks ahead in these to keep the mix under its ceiling.
  static constexpr std::size_t kPeakBlock = 256;
  std::vector<float> blockPeaks;

  float LengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};
