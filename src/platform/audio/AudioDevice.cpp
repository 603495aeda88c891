#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Log.h"
#include "platform/AudioSource.h"
#include "platform/DataPaths.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/audio/ClipBank.h"

namespace {

constexpr std::size_t kOneShotsPerSource = 4;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// Whether a sound server or an ALSA playback device is there. OpenAL fixes its
// backend at the first call and cannot fall back to the null backend after a
// failed open, so the choice has to be made before that call.
bool LikelyHasSoundOutput() {
  std::error_code ignored;
  if (!Environment("PULSE_SERVER").empty()) return true;
  if (const std::string_view runtime = Environment("XDG_RUNTIME_DIR"); !runtime.empty()) {
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ignored) || std::filesystem::exists(dir / "pipewire-0", ignored)) {
      return true;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
  }
  return false;
}

// The process-wide backend choice, made once (see LikelyHasSoundOutput).
struct Backend {
  bool chosen = false;
  std::string name;          // "null", what ALSOFT_DRIVERS names, or "default"
  std::string silentReason;  // why nothing is heard; empty when sound goes out
};

Backend& ChosenBackend() {
  static Backend backend;
  return backend;
}

void ChooseBackend(bool headless) {
  Backend& backend = ChosenBackend();
  if (backend.chosen) return;
  backend.chosen = true;
  if (headless || Environment("SUNDOWN_AUDIO") == "null") {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    backend.name = "null";
    backend.silentReason = "headless run";
    return;
  }
  if (const std::string_view drivers = Environment("ALSOFT_DRIVERS"); !drivers.empty()) {
    backend.name = drivers;
    if (drivers == "null") backend.silentReason = "ALSOFT_DRIVERS=null";
    return;
  }
  if (!LikelyHasSoundOutput()) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    backend.name = "null";
    backend.silentReason = "no sound device found (no sound server, no /dev/snd)";
    return;
  }
  backend.name = "default";
}

AudioDevice::Mirror::State StateOf(ALuint source) {
  if (source == 0) return AudioDevice::Mirror::State::Unknown;
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_PLAYING:
      return AudioDevice::Mirror::State::Playing;
    case AL_PAUSED:
      return AudioDevice::Mirror::State::Paused;
    default:
      return AudioDevice::Mirror::State::Stopped;
  }
}

// What the device keeps about one AudioSource.
struct SourceMirror {
  Ref<AudioSource> source;
  ALuint main = 0;
  std::string boundClip;
  bool music = false;
  int playCount = 0;
  int oneShotCount = 0;
  AudioDevice::Mirror::State wanted = AudioDevice::Mirror::State::Stopped;
  std::vector<ALuint> oneShots;
  std::vector<bool> oneShotMusic;
  std::size_t nextOneShot = 0;
};

}  // namespace

struct AudioDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::shared_ptr<const ClipBank> clips;
  std::unordered_map<std::string, ALuint> buffers;
  std::unordered_map<const AudioSource*, SourceMirror> mirrors;
  std::set<std::string, std::less<>> warnedClips;
  bool warnedOutOfSources = false;
  bool audible = false;
  float master = 1.0f;
  float sound = 1.0f;
  float music = 1.0f;

  ALuint NewSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedOutOfSources) Log::Warning("audio: out of OpenAL sources; some sounds are left out");
      warnedOutOfSources = true;
      return 0;
    }
    // The game is flat: every sound is heard as if at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
  }

  // The OpenAL buffer of a clip, made on first use; 0 for a clip the data lacks.
  ALuint BufferOf(const std::string& clip, bool& isMusic) {
    isMusic = false;
    if (!clips) return 0;
    if (const ClipDescription* description = clips->Describe(clip)) {
      isMusic = description->kind == ClipDescription::Kind::Music;
    }
    if (const auto found = buffers.find(clip); found != buffers.end()) return found->second;
    const PcmClip* pcm = clips->Find(clip);
    if (pcm == nullptr) {
      if (!clip.empty() && clips->Describe(clip) == nullptr && warnedClips.insert(clip).second) {
        Log::Warning("audio: no clip named \"" + clip + "\" in the sound data");
      }
      return 0;
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * sizeof(std::int16_t)), pcm->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
    buffers.emplace(clip, buffer);
    return buffer;
  }

  float GainFor(float volume, bool isMusic) const { return std::clamp(volume, 0.0f, 1.0f) * (isMusic ? music : sound); }

  static float PitchFor(float pitch) { return std::clamp(pitch, 0.01f, 8.0f); }

  static void Release(SourceMirror& mirror) {
    if (mirror.main != 0) {
      alSourceStop(mirror.main);
      alDeleteSources(1, &mirror.main);
    }
    for (ALuint oneShot : mirror.oneShots) {
      alSourceStop(oneShot);
      alDeleteSources(1, &oneShot);
    }
    mirror.main = 0;
    mirror.oneShots.clear();
  }

  void Restart(SourceMirror& mirror, const AudioSource& source) {
    if (mirror.main == 0) return;
    alSourceStop(mirror.main);
    if (mirror.boundClip != source.clip) {
      // A buffer can only change on a stopped source.
      alSourcei(mirror.main, AL_BUFFER, static_cast<ALint>(BufferOf(source.clip, mirror.music)));
      mirror.boundClip = source.clip;
    }
    alSourceRewind(mirror.main);
    alSourcePlay(mirror.main);
  }

  bool OneShotsSounding(const SourceMirror& mirror) const {
    return std::any_of(mirror.oneShots.begin(), mirror.oneShots.end(),
                       [](ALuint s) { return StateOf(s) == Mirror::State::Playing; });
  }

  void PlayOneShot(SourceMirror& mirror, const AudioSource& source) {
    bool isMusic = false;
    const ALuint buffer = BufferOf(source.lastOneShot(), isMusic);
    if (buffer == 0) return;
    std::size_t slot = mirror.oneShots.size();
    for (std::size_t i = 0; i < mirror.oneShots.size(); ++i) {
      if (StateOf(mirror.oneShots[i]) != Mirror::State::Playing) slot = i;
    }
    if (slot == mirror.oneShots.size()) {
      if (mirror.oneShots.size() < kOneShotsPerSource) {
        const ALuint created = NewSource();
        if (created == 0) return;
        mirror.oneShots.push_back(created);
        mirror.oneShotMusic.push_back(false);
      } else {
        // All busy: the oldest gives way.
        slot = mirror.nextOneShot++ % mirror.oneShots.size();
      }
    }
    const ALuint oneShot = mirror.oneShots[slot];
    mirror.oneShotMusic[slot] = isMusic;
    alSourceStop(oneShot);
    alSourcei(oneShot, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(oneShot, AL_GAIN, GainFor(source.volume, isMusic));
    alSourcef(oneShot, AL_PITCH, PitchFor(source.pitch));
    alSourcePlay(oneShot);
  }

  void Follow(SourceMirror& mirror, const AudioSource& source) {
    bool newOneShot = false;
    if (source.oneShotCount() != mirror.oneShotCount) {
      newOneShot = source.oneShotCount() > mirror.oneShotCount;
      mirror.oneShotCount = source.oneShotCount();
      if (newOneShot) PlayOneShot(mirror, source);
    }

    if (source.playCount() != mirror.playCount) {
      mirror.playCount = source.playCount();
      Restart(mirror, source);
      mirror.wanted = source.isPlaying() || source.time() <= 0.0f ? Mirror::State::Playing : Mirror::State::Paused;
    } else if (!source.isPlaying()) {
      // Stop rewinds the source, Pause keeps its place.
      mirror.wanted = source.time() > 0.0f ? Mirror::State::Paused : Mirror::State::Stopped;
    } else if (!newOneShot && !OneShotsSounding(mirror)) {
      // While a one-shot sounds, "is playing" says nothing about the main clip.
      mirror.wanted = mirror.playCount > 0 ? Mirror::State::Playing : Mirror::State::Stopped;
    }

    if (mirror.main == 0) return;
    const Mirror::State current = StateOf(mirror.main);
    if (mirror.wanted == Mirror::State::Playing && current == Mirror::State::Paused) alSourcePlay(mirror.main);
    if (mirror.wanted == Mirror::State::Paused && current == Mirror::State::Playing) alSourcePause(mirror.main);
    if (mirror.wanted == Mirror::State::Stopped && current != Mirror::State::Stopped) alSourceStop(mirror.main);

    alSourcef(mirror.main, AL_GAIN, GainFor(source.volume, mirror.music));
    alSourcef(mirror.main, AL_PITCH, PitchFor(source.pitch));
    alSourcei(mirror.main, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    for (std::size_t i = 0; i < mirror.oneShots.size(); ++i) {
      alSourcef(mirror.oneShots[i], AL_GAIN, GainFor(source.volume, mirror.oneShotMusic[i]));
      alSourcef(mirror.oneShots[i], AL_PITCH, PitchFor(source.pitch));
    }
  }

  static void Hide(SourceMirror& mirror) {
    if (StateOf(mirror.main) == Mirror::State::Playing) alSourcePause(mirror.main);
    for (ALuint oneShot : mirror.oneShots) alSourceStop(oneShot);
  }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(const AudioOptions& options) {
  auto clips = std::make_shared<ClipBank>();
  clips->Load(options.clipsFile.empty() ? DataDirectory() / "audio" / "clips.json" : options.clipsFile);
  if (options.renderClips) clips->RenderAll();
  return Open(options, std::move(clips));
}

bool AudioDevice::Open(const AudioOptions& options, std::shared_ptr<const ClipBank> clips) {
  Close();
  ChooseBackend(options.headless);
  impl_->clips = std::move(clips);
  impl_->device = alcOpenDevice(nullptr);
  if (impl_->device == nullptr) {
    Log::Warning("audio: no sound device opened; the game runs silent");
    return false;
  }
  impl_->context = alcCreateContext(impl_->device, nullptr);
  if (impl_->context == nullptr || alcMakeContextCurrent(impl_->context) == ALC_FALSE) {
    Log::Warning("audio: the sound device has no usable context; the game runs silent");
    Close();
    return false;
  }
  const Backend& backend = ChosenBackend();
  impl_->audible = backend.silentReason.empty() && !options.headless;
  if (!options.headless && !backend.silentReason.empty()) {
    Log::Warning("audio: " + backend.silentReason + "; the game runs silent (OpenAL null backend)");
  }
  impl_->sound = std::clamp(options.soundVolume, 0.0f, 1.0f);
  impl_->music = std::clamp(options.musicVolume, 0.0f, 1.0f);
  // A headless run on a device that was opened for real earlier is kept silent.
  SetMasterVolume(options.headless ? 0.0f : options.masterVolume);
  return true;
}

void AudioDevice::Close() {
  if (impl_->context != nullptr) {
    for (auto& [key, mirror] : impl_->mirrors) Impl::Release(mirror);
    for (auto& [name, buffer] : impl_->buffers) {
      if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
  }
  if (impl_->device != nullptr) alcCloseDevice(impl_->device);
  impl_->mirrors.clear();
  impl_->buffers.clear();
  impl_->context = nullptr;
  impl_->device = nullptr;
  impl_->audible = false;
}

bool AudioDevice::isOpen() const { return impl_->context != nullptr; }

bool AudioDevice::isAudible() const { return isOpen() && impl_->audible; }

void AudioDevice::Update(const Scene& scene) {
  if (!isOpen()) return;
  for (auto it = impl_->mirrors.begin(); it != impl_->mirrors.end();) {
    if (it->second.source) {
      ++it;
      continue;
    }
    Impl::Release(it->second);
    it = impl_->mirrors.erase(it);
  }
  std::set<const AudioSource*> seen;
  for (AudioSource* source : scene.FindObjectsOfType<AudioSource>()) {
    seen.insert(source);
    auto [found, created] = impl_->mirrors.try_emplace(source);
    SourceMirror& mirror = found->second;
    if (created) {
      mirror.source.Reset(source);
      mirror.main = impl_->NewSource();
    }
    impl_->Follow(mirror, *source);
  }
  for (auto& [key, mirror] : impl_->mirrors) {
    if (!seen.contains(key)) Impl::Hide(mirror);
  }
}

void AudioDevice::SetMasterVolume(float volume) {
  impl_->master = std::clamp(volume, 0.0f, 1.0f);
  if (isOpen()) alListenerf(AL_GAIN, impl_->master);
}

void AudioDevice::SetSoundVolume(float volume) { impl_->sound = std::clamp(volume, 0.0f, 1.0f); }

void AudioDevice::SetMusicVolume(float volume) { impl_->music = std::clamp(volume, 0.0f, 1.0f); }

AudioDevice::Mirror AudioDevice::MirrorOf(const AudioSource& source) const {
  Mirror result;
  const auto found = impl_->mirrors.find(&source);
  if (!isOpen() || found == impl_->mirrors.end()) return result;
  const SourceMirror& mirror = found->second;
  result.state = StateOf(mirror.main);
  result.clip = mirror.boundClip;
  if (mirror.main != 0) {
    ALint looping = AL_FALSE;
    alGetSourcef(mirror.main, AL_GAIN, &result.gain);
    alGetSourcef(mirror.main, AL_PITCH, &result.pitch);
    alGetSourcei(mirror.main, AL_LOOPING, &looping);
    result.looping = looping == AL_TRUE;
  }
  result.oneShotsPlaying = static_cast<int>(std::count_if(mirror.oneShots.begin(), mirror.oneShots.end(), [](ALuint s) {
    return StateOf(s) == Mirror::State::Playing;
  }));
  return result;
}

std::string AudioDevice::BackendName() { return ChosenBackend().name; }

int AudioDevice::mirroredSourceCount() const { return static_cast<int>(impl_->mirrors.size()); }
