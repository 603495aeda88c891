#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rendered sound: mono 16-bit samples at one sample rate.
struct PcmClip {
  std::string name;
  int sampleRate = 22050;
  bool loop = false;
  bool music = false;  // follows the music volume, not the sound volume
  std::vector<std::int16_t> samples;

  float LengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};
