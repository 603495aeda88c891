#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// OpenAL Soft's extensions; the browser's OpenAL (on WebAudio) has none of them.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <mutex>
#include <thread>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/data/DataPaths.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/PeakLimiter.h"

namespace {

constexpr std::size_t kOneShotsPerSource = 4;
constexpr std::size_t kEventVoices = 16;
// Updates a stopping or pausing source plays on at gain 0 before it is really
// stopped: OpenAL ramps a gain change over its mixing period (about 21 ms), but
// stops at once, mid-wave, which the speaker clicks on.
constexpr int kHaltUpdates = 3;
// Updates a loop or a resumed source stays at gain 0 after it starts (see Voice::fadeIn).
constexpr int kStartUpdates = 2;
// On a device that is heard, both also wait until OpenAL has mixed the source
// since (its play position moved): a busy machine may run several frames between
// two mixes. Past this many updates they go ahead anyway.
constexpr int kMostWaitUpdates = 60;
// The screen's shape the panning assumes (the window keeps the game's 16:9).
constexpr float kAspect = 16.0f / 9.0f;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// Whether a sound server or an ALSA playback device is there. OpenAL fixes its
// backend at the first call and cannot fall back to the null backend after a
// failed open, so the choice has to be made before that call.
bool LikelyHasSoundOutput() {
#ifdef __EMSCRIPTEN__
  return true;  // a page plays through the browser's WebAudio, always there
#endif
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

using State = AudioDevice::Mirror::State;

// A voice on its way to silence: at gain 0 until its halt is due.
struct Halt {
  ALuint source = 0;
  enum class Action { Stop, Pause, Delete } action = Action::Stop;
  int updates = 0;
  ALint fromOffset = 0;  // the play position when the gain went to 0
};

ALint OffsetOf(ALuint source) {
  ALint offset = 0;
  if (source != 0) alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

// Whether a wait of `updates` updates, begun at play position `from`, is over.
bool WaitOver(int updates, int least, ALuint source, ALint from, bool audible) {
  if (updates >= kMostWaitUpdates) return true;
  return updates >= least && (!audible || OffsetOf(source) != from);
}

// One OpenAL source and what it plays.
struct Voice {
  ALuint source = 0;
  const PcmClip* clip = nullptr;
  AudioGroup group = AudioGroup::Effects;
  float level = 1.0f;  // the clip's level in the mix
  float pan = 0.0f;
  float gain = 0.0f;   // last sent to OpenAL
  // Updates a start stays at gain 0: OpenAL takes the gain of a voice's first mix
  // as it is, without a ramp, so the voice must have been mixed once at 0 first.
  int fadeIn = -1;  // updates waited so far since a silent start; -1: not fading in
  ALint fadeInFrom = 0;
  bool heldByWorld = false;  // paused while the world's sound is held
};

// What the device keeps about one AudioSource.
struct SourceMirror {
  Ref<AudioSource> source;
  Voice main;
  std::string boundClip;
  int playCount = 0;
  int oneShotCount = 0;
  State wanted = State::Stopped;
  std::vector<Voice> oneShots;
  std::size_t nextOneShot = 0;
};

// A one-shot of a sound event the game raised through the mixer.
struct EventVoice {
  Voice voice;
  float volume = 1.0f;
  bool interface = false;
  std::optional<Vec2> position;
};

bool Playing(ALuint source) { return StateOf(source) == State::Playing; }

void SetPosition(ALuint source, float pan) {
  // Around the listener on a half circle in front: left, centre, right.
  const float angle = std::clamp(pan, -1.0f, 1.0f) * 1.5707964f;
  alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
}

}  // namespace

struct AudioDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::shared_ptr<const ClipBank> clips;
  std::unordered_map<std::string, ALuint> buffers;
  std::unordered_map<const AudioSource*, SourceMirror> mirrors;
  std::vector<EventVoice> events;
  std::vector<Halt> halts;
  std::set<std::string, std::less<>> warnedClips;
  bool warnedOutOfSources = false;
  bool audible = false;
  int sampleRate = 0;
  float master = 1.0f;
  float sound = 1.0f;
  float music = 1.0f;
  PeakLimiter limiter{-1.0f, 12.0f};
  int silentUpdates = 0;  // updates the held world has been at gain 0
  bool worldPaused = false;
  // Per update: the camera the panning is relative to.
  Vec2 cameraPosition;
  float cameraHalfWidth = 0.0f;

  ALuint NewSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedOutOfSources) Log::Warning("audio: out of OpenAL sources; some sounds are left out");
      warnedOutOfSources = true;
      return 0;
    }
    // Panning only: a source sits on a half circle around the listener, never far.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    SetPosition(source, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_GAIN, 0.0f);
    return source;
  }

  const PcmClip* PcmOf(const std::string& clip) const { return clips ? clips->Find(clip) : nullptr; }

  // The OpenAL buffer of a clip, made on first use; 0 for a clip the data lacks.
  ALuint BufferOf(const std::string& clip) {
    if (!clips) return 0;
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

  // Binds a clip to a voice's source (which must be stopped) and takes its group and level.
  void Bind(Voice& voice, const std::string& clip) {
    voice.clip = PcmOf(clip);
    voice.group = voice.clip ? voice.clip->group : AudioGroup::Effects;
    voice.level = voice.clip ? voice.clip->level : 1.0f;
    if (voice.source != 0) alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
  }

  float Kind(AudioGroup group) const { return group == AudioGroup::Music ? music : sound; }

  float GainOf(const Voice& voice, float volume, bool interface = false) const {
    const AudioMixer& mixer = AudioMixer::Instance();
    const float group = interface ? mixer.InterfaceGain() : mixer.Gain(voice.group);
    return std::clamp(volume, 0.0f, 1.0f) * voice.level * group * Kind(voice.group);
  }

  static float PitchFor(float pitch) { return std::clamp(pitch, 0.01f, 8.0f); }

  float PanOf(const AudioSource& source) const {
    if (!source.spatial) return 0.0f;
    return PanAt(source.transform().position());
  }

  float PanAt(Vec2 position) const {
    if (cameraHalfWidth <= 0.0f) return 0.0f;
    const float offset = (position.x - cameraPosition.x) / cameraHalfWidth;
    return std::clamp(offset, -1.0f, 1.0f) * AudioMixer::Instance().settings().panWidth;
  }

  bool Halting(ALuint source) const {
    return std::any_of(halts.begin(), halts.end(), [source](const Halt& h) { return h.source == source; });
  }

  void CancelHalt(ALuint source) {
    halts.erase(std::remove_if(halts.begin(), halts.end(), [source](const Halt& h) { return h.source == source; }),
                halts.end());
  }

  // Silences a source and stops, pauses or deletes it once the silence has reached
  // the output. A source that is not sounding is dealt with at once.
  void HaltSoftly(ALuint source, Halt::Action action) {
    if (source == 0) return;
    CancelHalt(source);
    if (!Playing(source)) {
      if (action == Halt::Action::Delete) {
        alSourceStop(source);
        alDeleteSources(1, &source);
      } else if (action == Halt::Action::Stop) {
        alSourceStop(source);
      }
      return;
    }
    alSourcef(source, AL_GAIN, 0.0f);
    halts.push_back({source, action, 0, OffsetOf(source)});
  }

  void RunHalts() {
    for (auto it = halts.begin(); it != halts.end();) {
      if (!WaitOver(++it->updates, kHaltUpdates, it->source, it->fromOffset, audible)) {
        ++it;
        continue;
      }
      switch (it->action) {
        case Halt::Action::Pause:
          alSourcePause(it->source);
          break;
        case Halt::Action::Stop:
          alSourceStop(it->source);
          break;
        case Halt::Action::Delete:
          alSourceStop(it->source);
          alDeleteSources(1, &it->source);
          break;
      }
      it = halts.erase(it);
    }
  }

  // Starts (or resumes) a voice at gain 0; SetGain ramps it up once it has been mixed.
  static void StartSilent(Voice& voice) {
    alSourcef(voice.source, AL_GAIN, 0.0f);
    voice.fadeInFrom = OffsetOf(voice.source);
    alSourcePlay(voice.source);
    voice.gain = 0.0f;
    voice.fadeIn = 0;
  }

  void SetGain(Voice& voice, float gain, bool halting) const {
    if (halting) return;
    if (voice.fadeIn >= 0) {
      if (!WaitOver(++voice.fadeIn, kStartUpdates + 1, voice.source, voice.fadeInFrom, audible)) return;
      voice.fadeIn = -1;
    }
    voice.gain = gain;
    alSourcef(voice.source, AL_GAIN, gain);
  }

  void Release(SourceMirror& mirror) {
    HaltSoftly(mirror.main.source, Halt::Action::Delete);
    for (Voice& oneShot : mirror.oneShots) HaltSoftly(oneShot.source, Halt::Action::Delete);
    mirror.main.source = 0;
    mirror.oneShots.clear();
  }

  void Restart(SourceMirror& mirror, const AudioSource& source) {
    if (mirror.main.source == 0) return;
    if (Playing(mirror.main.source) && !Halting(mirror.main.source)) {
      // The sound that plays fades out on its own source; the new start gets a fresh one.
      HaltSoftly(mirror.main.source, Halt::Action::Delete);
      mirror.main.source = NewSource();
      mirror.boundClip.clear();
      if (mirror.main.source == 0) return;
    }
    CancelHalt(mirror.main.source);
    alSourceStop(mirror.main.source);
    if (mirror.boundClip != source.clip || mirror.main.clip == nullptr) {
      Bind(mirror.main, source.clip);
      mirror.boundClip = source.clip;
    }
    alSourceRewind(mirror.main.source);
    alSourcei(mirror.main.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    SetPosition(mirror.main.source, PanOf(source));
    if (source.loop) {
      // A loop may start anywhere in its wave: it rises over OpenAL's gain ramp.
      StartSilent(mirror.main);
    } else {
      // A one-shot clip starts from silence by itself.
      mirror.main.gain = GainOf(mirror.main, source.volume * source.loudness);
      alSourcef(mirror.main.source, AL_GAIN, mirror.main.gain);
      alSourcePlay(mirror.main.source);
    }
  }

  bool OneShotsSounding(const SourceMirror& mirror) const {
    return std::any_of(mirror.oneShots.begin(), mirror.oneShots.end(), [](const Voice& v) { return Playing(v.source); });
  }

  void PlayOneShot(SourceMirror& mirror, const AudioSource& source) {
    if (BufferOf(source.lastOneShot()) == 0) return;
    std::size_t slot = mirror.oneShots.size();
    for (std::size_t i = 0; i < mirror.oneShots.size(); ++i) {
      if (!Playing(mirror.oneShots[i].source) && !mirror.oneShots[i].heldByWorld) slot = i;
    }
    if (slot == mirror.oneShots.size()) {
      if (mirror.oneShots.size() < kOneShotsPerSource) {
        Voice created;
        created.source = NewSource();
        if (created.source == 0) return;
        mirror.oneShots.push_back(created);
      } else {
        // All busy: the oldest gives way, fading out on its own source.
        slot = mirror.nextOneShot++ % mirror.oneShots.size();
        HaltSoftly(mirror.oneShots[slot].source, Halt::Action::Delete);
        mirror.oneShots[slot] = Voice{};
        mirror.oneShots[slot].source = NewSource();
        if (mirror.oneShots[slot].source == 0) return;
      }
    }
    Voice& oneShot = mirror.oneShots[slot];
    CancelHalt(oneShot.source);
    alSourceStop(oneShot.source);
    Bind(oneShot, source.lastOneShot());
    oneShot.heldByWorld = false;
    oneShot.fadeIn = -1;
    oneShot.pan = PanOf(source);
    SetPosition(oneShot.source, oneShot.pan);
    oneShot.gain = GainOf(oneShot, source.volume);
    alSourcef(oneShot.source, AL_GAIN, oneShot.gain);
    alSourcef(oneShot.source, AL_PITCH, PitchFor(source.pitch));
    alSourcePlay(oneShot.source);
  }

  // Pauses (hold) or resumes a voice as the world's sound is held or let go.
  void HoldVoice(Voice& voice) {
    if (voice.source == 0 || voice.group == AudioGroup::Music) return;
    if (worldPaused && !voice.heldByWorld && Playing(voice.source) && !Halting(voice.source)) {
      alSourcePause(voice.source);
      voice.heldByWorld = true;
    } else if (!worldPaused && voice.heldByWorld) {
      voice.heldByWorld = false;
      if (StateOf(voice.source) == State::Paused) StartSilent(voice);
    }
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
      mirror.wanted = source.isPlaying() || source.time() <= 0.0f ? State::Playing : State::Paused;
    } else if (!source.isPlaying()) {
      // Stop rewinds the source, Pause keeps its place.
      mirror.wanted = source.time() > 0.0f ? State::Paused : State::Stopped;
    } else if (!newOneShot && !OneShotsSounding(mirror)) {
      // While a one-shot sounds, "is playing" says nothing about the main clip.
      mirror.wanted = mirror.playCount > 0 ? State::Playing : State::Stopped;
    }

    Voice& main = mirror.main;
    if (main.source == 0) return;
    const State current = StateOf(main.source);
    const bool halting = Halting(main.source);
    if (mirror.wanted == State::Playing && !main.heldByWorld) {
      if (current == State::Paused || (halting && current == State::Playing)) {
        CancelHalt(main.source);
        if (current == State::Paused) StartSilent(main);
      }
    } else if (mirror.wanted == State::Paused) {
      main.heldByWorld = false;
      if (current == State::Playing && !halting) HaltSoftly(main.source, Halt::Action::Pause);
    } else if (mirror.wanted == State::Stopped) {
      main.heldByWorld = false;
      if (current != State::Stopped && !halting) HaltSoftly(main.source, Halt::Action::Stop);
    }
    if (mirror.wanted == State::Playing) HoldVoice(main);

    main.pan = PanOf(source);
    SetPosition(main.source, main.pan);
    SetGain(main, GainOf(main, source.volume * source.loudness), Halting(main.source));
    alSourcef(main.source, AL_PITCH, PitchFor(source.pitch));
    alSourcei(main.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    for (Voice& oneShot : mirror.oneShots) {
      HoldVoice(oneShot);
      oneShot.pan = PanOf(source);
      SetPosition(oneShot.source, oneShot.pan);
      SetGain(oneShot, GainOf(oneShot, source.volume), Halting(oneShot.source));
      alSourcef(oneShot.source, AL_PITCH, PitchFor(source.pitch));
    }
  }

  void Hide(SourceMirror& mirror) {
    if (Playing(mirror.main.source) && !Halting(mirror.main.source)) HaltSoftly(mirror.main.source, Halt::Action::Pause);
    for (Voice& oneShot : mirror.oneShots) {
      if (!Halting(oneShot.source)) HaltSoftly(oneShot.source, Halt::Action::Stop);
    }
  }

  void StartEvents() {
    for (AudioMixer::PendingSound& pending : AudioMixer::Instance().TakePending()) {
      if (BufferOf(pending.clip) == 0) continue;
      events.erase(std::remove_if(events.begin(), events.end(),
                                  [this](EventVoice& e) {
                                    if (Playing(e.voice.source) || e.voice.heldByWorld || Halting(e.voice.source)) {
                                      return false;
                                    }
                                    alDeleteSources(1, &e.voice.source);
                                    return true;
                                  }),
                   events.end());
      if (events.size() >= kEventVoices) {
        HaltSoftly(events.front().voice.source, Halt::Action::Delete);
        events.erase(events.begin());
      }
      EventVoice event;
      event.voice.source = NewSource();
      if (event.voice.source == 0) continue;
      Bind(event.voice, pending.clip);
      event.volume = pending.volume;
      event.interface = pending.interface;
      event.position = pending.position;
      event.voice.pan = pending.position ? PanAt(*pending.position) : 0.0f;
      SetPosition(event.voice.source, event.voice.pan);
      event.voice.gain = GainOf(event.voice, event.volume, event.interface);
      alSourcef(event.voice.source, AL_GAIN, event.voice.gain);
      alSourcePlay(event.voice.source);
      events.push_back(std::move(event));
    }
    for (EventVoice& event : events) {
      if (!event.interface) HoldVoice(event.voice);
      SetGain(event.voice, GainOf(event.voice, event.volume, event.interface), Halting(event.voice.source));
    }
  }

  void Limit(float seconds) {
    std::vector<PeakLimiter::Voice> voices;
    auto add = [&voices](const Voice& voice, float pitch) {
      if (voice.source == 0 || !voice.clip || !Playing(voice.source)) return;
      ALint offset = 0;
      ALint looping = AL_FALSE;
      alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
      alGetSourcei(voice.source, AL_LOOPING, &looping);
      ALfloat gain = 0.0f;
      alGetSourcef(voice.source, AL_GAIN, &gain);
      // A voice still ramping down counts at the gain it comes from.
      voices.push_back({voice.clip, static_cast<std::size_t>(std::max(offset, 0)), pitch, std::max(gain, voice.gain),
                        voice.pan, looping == AL_TRUE});
    };
    for (const auto& [key, mirror] : mirrors) {
      const float pitch = mirror.source ? mirror.source->pitch : 1.0f;
      add(mirror.main, pitch);
      for (const Voice& oneShot : mirror.oneShots) add(oneShot, pitch);
    }
    for (const EventVoice& event : events) add(event.voice, 1.0f);
    limiter.Update(voices, seconds);
    alListenerf(AL_GAIN, master * limiter.gain());
  }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(const AudioOptions& options) {
  auto clips = std::make_shared<ClipBank>();
  clips->Load(options.clipsFile.empty() ? DataDirectory() / "audio" / "clips.json" : options.clipsFile);
  if (options.expectedSampleRate > 0 && options.renderClips) {
    clips->SetSampleRate(options.expectedSampleRate);
    clips->RenderAll();
  }
  if (!OpenDevice(options)) return false;
  // Rendered at the device's own rate: OpenAL's resampling would leave images.
  clips->SetSampleRate(impl_->sampleRate);
  if (options.renderClips) clips->RenderAll();
  impl_->clips = std::move(clips);
  return true;
}

bool AudioDevice::Open(const AudioOptions& options, std::shared_ptr<const ClipBank> clips) {
  if (!OpenDevice(options)) return false;
  impl_->clips = std::move(clips);
  return true;
}

bool AudioDevice::OpenDevice(const AudioOptions& options) {
  Close();
  ChooseBackend(options.headless);
  impl_->device = alcOpenDevice(nullptr);
  if (impl_->device == nullptr) {
    Log::Warning("audio: no sound device opened; the game runs silent");
    return false;
  }
  // The game limits its own mix; OpenAL's limiter would pump on top of it.
#ifdef ALC_OUTPUT_LIMITER_SOFT
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  const bool hasLimiterSwitch = alcIsExtensionPresent(impl_->device, "ALC_SOFT_output_limiter") == ALC_TRUE;
#else
  const ALCint* attributes = nullptr;
  const bool hasLimiterSwitch = false;
#endif
  impl_->context = alcCreateContext(impl_->device, hasLimiterSwitch ? attributes : nullptr);
  if (impl_->context == nullptr || alcMakeContextCurrent(impl_->context) == ALC_FALSE) {
    Log::Warning("audio: the sound device has no usable context; the game runs silent");
    Close();
    return false;
  }
  ALCint frequency = 0;
  alcGetIntegerv(impl_->device, ALC_FREQUENCY, 1, &frequency);
  impl_->sampleRate = frequency > 0 ? frequency : 48000;
  const Backend& backend = ChosenBackend();
  impl_->audible = backend.silentReason.empty() && !options.headless;
  if (!options.headless && !backend.silentReason.empty()) {
    Log::Warning("audio: " + backend.silentReason + "; the game runs silent (OpenAL null backend)");
  }
  impl_->sound = std::clamp(options.soundVolume, 0.0f, 1.0f);
  impl_->music = std::clamp(options.musicVolume, 0.0f, 1.0f);
  const AudioMixer::Settings& mix = AudioMixer::Instance().settings();
  impl_->limiter = PeakLimiter(mix.ceilingDb, mix.releaseDbPerSecond);
  // A headless run on a device that was opened for real earlier is kept silent.
  SetMasterVolume(options.headless ? 0.0f : options.masterVolume);
  return true;
}

void AudioDevice::Close() {
  if (impl_->context != nullptr && impl_->audible) {
    // The game's last sound fades out instead of being cut when the device goes.
    alListenerf(AL_GAIN, 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  if (impl_->context != nullptr) {
    for (auto& [key, mirror] : impl_->mirrors) {
      alDeleteSources(1, &mirror.main.source);
      for (Voice& oneShot : mirror.oneShots) alDeleteSources(1, &oneShot.source);
    }
    for (EventVoice& event : impl_->events) alDeleteSources(1, &event.voice.source);
    for (Halt& halt : impl_->halts) alDeleteSources(1, &halt.source);
    for (auto& [name, buffer] : impl_->buffers) {
      if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
  }
  if (impl_->device != nullptr) alcCloseDevice(impl_->device);
  impl_->mirrors.clear();
  impl_->events.clear();
  impl_->halts.clear();
  impl_->buffers.clear();
  impl_->context = nullptr;
  impl_->device = nullptr;
  impl_->audible = false;
}

bool AudioDevice::isOpen() const { return impl_->context != nullptr; }

bool AudioDevice::isAudible() const { return isOpen() && impl_->audible; }

int AudioDevice::sampleRate() const { return impl_->sampleRate; }

float AudioDevice::limiterGain() const { return impl_->limiter.gain(); }

void AudioDevice::Update(const Scene& scene) {
  if (!isOpen()) return;
  Impl& impl = *impl_;
  impl.RunHalts();
  const AudioMixer& mixer = AudioMixer::Instance();
  // The world pauses once its fade-out has reached the output.
  impl.silentUpdates = mixer.isWorldSilent() ? impl.silentUpdates + 1 : 0;
  impl.worldPaused = impl.silentUpdates >= kHaltUpdates;
  impl.cameraHalfWidth = 0.0f;
  if (const Camera* camera = Camera::Main(scene)) {
    impl.cameraPosition = camera->transform().position();
    impl.cameraHalfWidth = camera->HalfExtents(kAspect).x;
  }
  for (auto it = impl.mirrors.begin(); it != impl.mirrors.end();) {
    if (it->second.source) {
      ++it;
      continue;
    }
    impl.Release(it->second);
    it = impl.mirrors.erase(it);
  }
  std::set<const AudioSource*> seen;
  for (AudioSource* source : scene.FindObjectsOfType<AudioSource>()) {
    seen.insert(source);
    auto [found, created] = impl.mirrors.try_emplace(source);
    SourceMirror& mirror = found->second;
    if (created) {
      mirror.source.Reset(source);
      mirror.main.source = impl.NewSource();
    }
    impl.Follow(mirror, *source);
  }
  for (auto& [key, mirror] : impl.mirrors) {
    if (!seen.contains(key)) impl.Hide(mirror);
  }
  impl.StartEvents();
  impl.Limit(Time::UnscaledDeltaTime());
}

void AudioDevice::SetMasterVolume(float volume) {
  impl_->master = std::clamp(volume, 0.0f, 1.0f);
  if (isOpen()) alListenerf(AL_GAIN, impl_->master * impl_->limiter.gain());
}

void AudioDevice::SetSoundVolume(float volume) { impl_->sound = std::clamp(volume, 0.0f, 1.0f); }

void AudioDevice::SetMusicVolume(float volume) { impl_->music = std::clamp(volume, 0.0f, 1.0f); }

AudioDevice::Mirror AudioDevice::MirrorOf(const AudioSource& source) const {
  Mirror result;
  const auto found = impl_->mirrors.find(&source);
  if (!isOpen() || found == impl_->mirrors.end()) return result;
  const SourceMirror& mirror = found->second;
  const ALuint main = mirror.main.source;
  result.state = StateOf(main);
  // A source fading out counts as what it is fading to.
  for (const Halt& halt : impl_->halts) {
    if (halt.source != main) continue;
    result.state = halt.action == Halt::Action::Pause ? State::Paused : State::Stopped;
  }
  if (mirror.main.heldByWorld) result.state = State::Paused;
  result.clip = mirror.boundClip;
  result.group = mirror.main.group;
  result.pan = mirror.main.pan;
  if (main != 0) {
    ALint looping = AL_FALSE;
    result.gain = mirror.main.gain;
    alGetSourcef(main, AL_PITCH, &result.pitch);
    alGetSourcei(main, AL_LOOPING, &looping);
    result.looping = looping == AL_TRUE;
  }
  result.oneShotsPlaying = static_cast<int>(std::count_if(mirror.oneShots.begin(), mirror.oneShots.end(), [this](const Voice& v) {
    return Playing(v.source) && !impl_->Halting(v.source);
  }));
  return result;
}

std::string AudioDevice::BackendName() { return ChosenBackend().name; }

int AudioDevice::mirroredSourceCount() const { return static_cast<int>(impl_->mirrors.size()); }

int AudioDevice::eventVoicesPlaying() const {
  return static_cast<int>(std::count_if(impl_->events.begin(), impl_->events.end(),
                                        [](const EventVoice& e) { return Playing(e.voice.source); }));
}
