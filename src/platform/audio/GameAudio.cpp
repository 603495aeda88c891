#include "platform/audio/GameAudio.h"

#include <memory>

#include "platform/DataPaths.h"
#include "platform/FrameLoop.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"

namespace {
std::unique_ptr<AudioDevice>& Device() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

void StartAudio(const AudioOptions& options) {
  if (!Device()) Device() = std::make_unique<AudioDevice>();
  Device()->Open(options);
}

void LoadAudioClipLengths(const std::filesystem::path& clipsFile) {
  ClipBank().Load(clipsFile.empty() ? DataDirectory() / "audio" / "clips.json" : clipsFile);
}

void UpdateAudio() {
  if (Device()) Device()->Update(SceneManager::GetActiveScene());
}

void StopAudio() { Device().reset(); }

AudioDevice* GameAudioDevice() { return Device().get(); }
