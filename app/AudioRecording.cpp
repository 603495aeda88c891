#include "AudioRecording.h"

#include <stdlib.h>

#include <fstream>
#include <iostream>
#include <thread>

#include "platform/scene/FrameLoop.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/GameAudio.h"

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}  // namespace

bool AudioRecording::Start(const std::filesystem::path& file) {
  const std::filesystem::path target = std::filesystem::absolute(file);
  if (!std::ofstream(target, std::ios::binary)) {
    std::cerr << "sundown: cannot write the recording " << file.string() << "\n";
    return false;
  }
  config_ = target;
  config_ += ".alsoft.conf";
  std::ofstream(config_) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 48000\n"
                         << "[wave]\nfile = " << target.string() << "\n";
  // OpenAL reads both once, at its first call: nothing has called it yet.
  ::setenv("ALSOFT_CONF", config_.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  ::unsetenv("SUNDOWN_AUDIO");
  AudioOptions options;
  options.expectedSampleRate = 48000;
  StartAudio(options);
  const AudioDevice* device = GameAudioDevice();
  if (!device || !device->isAudible() || AudioDevice::BackendName() != "wave") {
    std::cerr << "sundown: the wave recorder of OpenAL did not open; no recording\n";
    StopAudio();
    return false;
  }
  recording_ = true;
  started_ = std::chrono::steady_clock::now();
  FrameLoop::Get().AddFrameHook([this] { Frame(); });
  return true;
}

AudioRecording::~AudioRecording() {
  if (recording_) {
    recording_ = false;
    // The file is complete once the device closes.
    StopAudio();
  }
  if (!config_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(config_, ignored);
  }
}

void AudioRecording::Frame() {
  if (!recording_) return;
  // What the last frame left is sent to the device, then the frame waits for its time.
  UpdateAudio();
  ++frames_;
  std::this_thread::sleep_until(started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(kFrameSeconds * static_cast<double>(frames_))));
}
