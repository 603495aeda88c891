#pragma once

#include <string>

#include "platform/scene/Component.h"

// A sound source on an object: the engine, a zombie's voice, the music. The game
// sets clip, volume and pitch and says play, pause or stop; the audio device
// mixes what plays. Without a device (headless) the source keeps its state and
// times its clip, so "is playing" means the same in both.
class AudioSource final : public Component {
 public:
  std::string clip;     // a clip name from the sound data
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed factor
  bool loop = false;
  bool playOnAwake = false;
  // The game's own share of the loudness, 0..1, on top of `volume` (which the
  // sound switch owns): the engine gets louder with the gas.
  float loudness = 1.0f;
  // Heard from where its object is: left or right of the camera's centre. Off for
  // sources shared by many objects (the zombies' voice), which sit in the middle.
  bool spatial = false;

  void Play();
  // Plays a clip once over whatever plays, at a volume scale; does not change `clip`.
  // The source counts as playing until the one-shot's clip has run out, so a voice
  // that is still laughing reads as busy.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return playing_ || oneShotRemaining_ > 0.0f; }
  // Seconds into the clip.
  float time() const { return position_; }

  int playCount() const { return playCount_; }
  const std::string& lastOneShot() const { return lastOneShot_; }
  int oneShotCount() const { return oneShotCount_; }

  void Start() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0.0f;
  int playCount_ = 0;
  int oneShotCount_ = 0;
  std::string lastOneShot_;
  float oneShotRemaining_ = 0.0f;  // seconds of the longest one-shot still sounding
};

// The length of a clip in seconds, from the sound data; 0 for an unknown clip.
float AudioClipLength(const std::string& clip);
// Sets a clip's length (the sound data loader, tests).
void SetAudioClipLength(const std::string& clip, float seconds);
