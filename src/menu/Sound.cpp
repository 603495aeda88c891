#include "menu/Sound.h"

#include <algorithm>

#include "common/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"

namespace {

// A clip the sound data does not know has no length; waiting that long would
// redraw every frame, so an unknown track counts this long.
constexpr float kUnknownTrackSeconds = 30.0f;

}  // namespace

void Sound::Start() {
  if (SceneManager::ActiveSceneName() == "Menu") return;
  if (music.empty() || !audioSource) {
    Log::Warning(gameObject().name + ": race music needs tracks and a source");
    return;
  }
  StartSequence(PlayMusic());
}

Sequence Sound::PlayMusic() {
  while (audioSource) {
    audioSource->Stop();
    currentTrack_ = Random::Range(0, static_cast<int>(music.size()));
    const std::string& track = music[static_cast<std::size_t>(currentTrack_)];
    audioSource->clip = track;
    audioSource->Play();
    float seconds = AudioClipLength(track);
    if (!(seconds > 0.0f)) {
      Log::Warning(gameObject().name + ": no sound for the track " + track);
      seconds = kUnknownTrackSeconds;
    }
    co_await WaitSeconds(seconds);
  }
}
