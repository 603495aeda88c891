/*
 * Keeps an elapsed time for each Animation component and turns it into a pose on request. Advance
 * notices new plays by comparing the clip name and play count with those it last recorded; PoseOf
 * then samples the matching tween without changing any state. Poses are therefore only as recent
 * as the last Advance.
 */
#include "platform/render/TweenClock.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/ArtLibrary.h"

namespace {

// Elapsed time given to clips met for the first time, and the ceiling at which running ones stop
// counting.
constexpr float kLongAgo = 1.0e6f;

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// The pose `seconds` into a keyed clip: eased between the keys around it, the last
// key's values after its end. The shake is two sines of unrelated phase, so the
// jitter never settles into a line.
TweenClock::Pose KeyedPose(const ArtLibrary::Tween& tween, float seconds) {
  const auto& keys = tween.keys;
  // Needs at least one key, which PoseOf checks. The last key stands unless the loop finds a later
  // one still ahead.
  ArtLibrary::TweenKey at = keys.back();
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const ArtLibrary::TweenKey& a = keys[i];
    const ArtLibrary::TweenKey& b = keys[i + 1];
    // Stops at the first key still ahead, so keys must be in ascending time. With scale 0.5 at 0 s
    // and 1 at 0.4 s, 0.2 s eases to k = 0.75 and scale 0.875.
    if (seconds >= b.time) continue;
    const float span = b.time - a.time;
    const float k = seconds <= a.time ? 0.0f : (span > 0.0f ? EaseOut((seconds - a.time) / span) : 1.0f);
    at.scale = a.scale + (b.scale - a.scale) * k;
    at.alpha = a.alpha + (b.alpha - a.alpha) * k;
    at.offset = a.offset + (b.offset - a.offset) * k;
    at.shake = a.shake + (b.shake - a.shake) * k;
    break;
  }
  TweenClock::Pose pose;
  pose.scale = {at.scale, at.scale};
  pose.alpha = std::clamp(at.alpha, 0.0f, 1.0f);
  pose.offset = at.offset;
  if (at.shake != 0.0f && seconds < kLongAgo) {
    const float phase = 2.0f * 3.14159265f * tween.frequency * seconds;
    pose.offset += Vec2{std::sin(phase), std::sin(phase * 1.37f + 1.1f)} * at.shake;
  }
  return pose;
}

}  // namespace

void TweenClock::Advance(const Scene& scene, float seconds, const ArtLibrary&) {
  // The negated test turns NaN into zero as well as negative steps.
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  for (auto it = clips_.begin(); it != clips_.end();) {
    // Entries are keyed by address, so dead ones go before the lookup; otherwise a new Animation
    // at a reused address would inherit the old clip's time.
    it = it->second.life.expired() ? clips_.erase(it) : std::next(it);
  }
  for (const Animation* animation : scene.FindObjectsOfType<Animation>()) {
    const std::string& clip = animation->lastPlayed();
    const int plays = clip.empty() ? 0 : animation->playCount(clip);
    auto [found, added] = clips_.try_emplace(animation);
    Playing& playing = found->second;
    if (added) {
      playing.life = animation->LifeToken();
      playing.clip = clip;
      playing.plays = plays;
      playing.elapsed = kLongAgo;
      continue;
    }
    // The play count reveals a replay of the same clip, which the name alone would not.
    if (clip != playing.clip || plays != playing.plays) {
      playing.clip = clip;
      playing.plays = plays;
      playing.elapsed = 0.0f;
    } else {
      playing.elapsed = std::min(kLongAgo, playing.elapsed + seconds);
    }
  }
}

TweenClock::Pose TweenClock::PoseOf(const GameObject& object, const ArtLibrary& art) const {
  Pose pose;
  const Animation* animation = object.GetComponent<Animation>();
  if (!animation) return pose;
  auto found = clips_.find(animation);
  if (found == clips_.end() || found->second.clip.empty()) return pose;
  const ArtLibrary::Tween* tween = art.FindTween(found->second.clip);
  if (!tween) return pose;
  if (!tween->keys.empty()) return KeyedPose(*tween, found->second.elapsed);
  const float t = found->second.elapsed / tween->seconds;
  float k = 0.0f;
  if (!tween->pulse) {
    // A one-way tween eases once, then stays at the range's y value.
    k = EaseOut(std::clamp(t, 0.0f, 1.0f));
  } else if (tween->cycles > 0 && t >= static_cast<float>(tween->cycles)) {
    // A pulse that has used up its cycles rests at the range's x value; a count of zero or less
    // sets no such end.
    k = 0.0f;
  } else {
    const float phase = t - std::floor(t);
    // Triangle wave: phases 0.25, 0.5 and 0.75 give 0.5, 1 and 0.5.
    k = phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f;
  }
  const auto mix = [k](Vec2 range) { return range.x + (range.y - range.x) * k; };
  const float s = mix(tween->scale);
  pose.scale = {s, s};
  pose.alpha = std::clamp(mix(tween->alpha), 0.0f, 1.0f);
  return pose;
}
