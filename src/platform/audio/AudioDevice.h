#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOptions.h"

class AudioSource;
class ClipBank;
class Scene;

// The sound output: one OpenAL device and context, and one OpenAL source per
// AudioSource of the scene, kept in step with it frame by frame, plus the
// mixer's event sounds. Every gain is the source's volume x the clip's level x
// its group's gain in the AudioMixer; the master goes through the PeakLimiter.
// No sound is cut mid-wave: a stop or pause first fades to silence, a loop starts
// from silence, and the world's sources pause once a game pause has faded them.
//
// Without a sound card the device runs on OpenAL's null backend (nothing heard,
// everything else the same) after a warning line; opening never fails the game.
// OpenAL picks its backend once per process, at the first call, so whether the
// backend is real or null is settled by the first Open.
class AudioDevice final {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device and registers the clips' lengths; renders the clips at the
  // device's sample rate unless options.renderClips is off. False (with a warning) only when not even the null
  // backend opens; Update then does nothing.
  bool Open(const AudioOptions& options);
  bool Open(const AudioOptions& options, std::shared_ptr<const ClipBank> clips);
  // Stops every sound and releases the device. Open may be called again.
  void Close();
  bool isOpen() const;
  // True when sound really goes out (not the null backend).
  bool isAudible() const;
  // The device's output rate (Hz); 0 before Open.
  int sampleRate() const;
  // The master limiter's gain now, 0..1 (1: not limiting).
  float limiterGain() const;

  // Call once after each frame. For every AudioSource of the scene: a new Play
  // (its play count moved) starts its clip from the beginning; pause, unpause and
  // stop follow its state; volume and pitch are applied; each new one-shot plays
  // its clip over the rest. Sources that left the scene are stopped and released;
  // sources on inactive objects are paused.
  void Update(const Scene& scene);

  void SetMasterVolume(float volume);
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);

  // What the device does for one source (tests, diagnostics).
  struct Mirror {
    enum class State { Unknown, Stopped, Playing, Paused };
    State state = State::Unknown;  // of the OpenAL source playing the main clip
    std::string clip;              // bound to it
    float gain = 0.0f;             // sent to OpenAL, before the master volume
    AudioGroup group = AudioGroup::Effects;
    float pan = 0.0f;              // -1 left .. 1 right
    float pitch = 0.0f;
    bool looping = false;
    int oneShotsPlaying = 0;
  };
  Mirror MirrorOf(const AudioSource& source) const;
  // The OpenAL backend this process settled on at its first Open: "null", the
  // driver ALSOFT_DRIVERS names, or "default"; empty before any Open.
  static std::string BackendName();
  int mirroredSourceCount() const;
  // Event sounds of the mixer now sounding.
  int eventVoicesPlaying() const;

 private:
  bool OpenDevice(const AudioOptions& options);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};
