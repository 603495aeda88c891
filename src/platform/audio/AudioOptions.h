#pragma once

#include <filesystem>

// How the game's sound starts.
struct AudioOptions {
  // Nothing is heard, yet sources, clips and their lengths behave as with sound
  // (OpenAL's null backend). The SUNDOWN_AUDIO=null environment asks for the same.
  bool headless = false;
  // Render the clips before the device plays them. Off, a device plays nothing but
  // still mirrors every source's state (quick start-up for tests).
  bool renderClips = true;
  float masterVolume = 1.0f;  // 0..1, over everything
  float soundVolume = 1.0f;   // 0..1, clips of kind "sound"
  float musicVolume = 1.0f;   // 0..1, clips of kind "music"
  // The rate the device is expected to run at (Hz), when known beforehand (a
  // recording): the clips are rendered before the device opens, so its first
  // sample is the game's first. 0: render once the device says its rate.
  int expectedSampleRate = 0;
  // The sound data; empty: audio/clips.json in the data folder.
  std::filesystem::path clipsFile;
};
