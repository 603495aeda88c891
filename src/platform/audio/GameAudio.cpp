/*
 * Keeps one process-wide device behind free functions, so callers borrow it and never own it. Each
 * update passes the device whichever scene is active at that moment, and after a stop the next
 * start builds a fresh device.
 */
#include "platform/audio/GameAudio.h"

#include <memory>

#include "platform/data/DataPaths.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"

namespace {
std::unique_ptr<AudioDevice>& Device() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

void StartAudio(const AudioOptions& options) {
  // A repeated start keeps the existing device and opens it again with the new options.
  if (!Device()) Device() = std::make_unique<AudioDevice>();
  Device()->Open(options);
}

void LoadAudioClipLengths(const std::filesystem::path& clipsFile) {
  const std::filesystem::path clips = clipsFile.empty() ? DataDirectory() / "audio" / "clips.json" : clipsFile;
  ClipBank().Load(clips);
  AudioMixer::Instance().Load(clips.parent_path() / "mix.json");
}

void UpdateAudio() {
  if (Device()) Device()->Update(SceneManager::GetActiveScene());
}

void StopAudio() { Device().reset(); }

AudioDevice* GameAudioDevice() { return Device().get(); }
