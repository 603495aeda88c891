#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

// `--record-audio FILE`: the headless driver plays the game's sound into a WAV file
// (16-bit stereo at 48 kHz) through OpenAL Soft's wave backend, so a script can
// check what a player would have heard. That backend mixes in real time, so while
// recording the driver runs its frames at the frame rate instead of flat out.
class AudioRecording final {
 public:
  // Opens the device before anything else touches OpenAL; false (with a message
  // on stderr) when the file cannot be written or the device does not open.
  bool Start(const std::filesystem::path& file);
  ~AudioRecording();

 private:
  void Frame();

  std::filesystem::path config_;
  bool recording_ = false;
  std::chrono::steady_clock::time_point started_;
  std::uint64_t frames_ = 0;
};
