/*
 * Tracks what a sound source is playing by flags and clocks alone, with no device involved. Start
 * may call Play, and Update then moves the position by real time multiplied by pitch up to the
 * clip's length, where it wraps a loop or calls Stop. Lengths come from one table shared by the
 * whole program, so SetAudioClipLength has to run before a clip can end by itself.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <map>

#include "platform/scene/Time.h"

namespace {
std::map<std::string, float, std::less<>>& ClipLengths() {
  static std::map<std::string, float, std::less<>> lengths;
  return lengths;
}
}  // namespace

float AudioClipLength(const std::string& clip) {
  auto found = ClipLengths().find(clip);
  return found == ClipLengths().end() ? 0.0f : found->second;
}

void SetAudioClipLength(const std::string& clip, float seconds) { ClipLengths()[clip] = seconds; }

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  position_ = 0.0f;
  ++playCount_;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float) {
  lastOneShot_ = oneShotClip;
  ++oneShotCount_;
  oneShotRemaining_ = std::max(oneShotRemaining_, AudioClipLength(oneShotClip));
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  oneShotRemaining_ = 0.0f;
  paused_ = false;
  position_ = 0.0f;
}

void AudioSource::Start() {
  if (playOnAwake && !playing_) Play();
}

void AudioSource::Update() {
  // Counted down ahead of the playing check, so a one-shot runs out even when no main clip plays.
  if (oneShotRemaining_ > 0.0f) oneShotRemaining_ = std::max(0.0f, oneShotRemaining_ - Time::UnscaledDeltaTime());
  if (!playing_) return;
  // Clips play on in real time while the game is paused; the game pauses them itself.
  position_ += Time::UnscaledDeltaTime() * pitch;
  const float length = AudioClipLength(clip);
  if (length <= 0.0f || position_ < length) return;
  if (loop) {
    while (position_ >= length) position_ -= length;
  } else {
    Stop();
  }
}
