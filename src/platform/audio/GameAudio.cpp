#include "platform/audio/GameAudio.h"

#include <memory>

#include "platform/FrameLoop.h"
#include "platform/audio/AudioDevice.h"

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

void UpdateAudio() {
  if (Device()) Device()->Update(SceneManager::GetActiveScene());
}

void StopAudio() { Device().reset(); }

AudioDevice* GameAudioDevice() { return Device().get(); }
