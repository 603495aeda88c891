/*
 * Finds the first key at or after the requested time and blends linearly from the key before it.
 */
#include "platform/animation/PoseClip.h"

float PoseClip::Sample(const Track& track, float time) {
  const auto& keys = track.keys;
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().angle;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time > keys[i].time) continue;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.angle;
    // Keys of 10 degrees at 0 s and 30 at 2 s give 15 at 0.5 s.
    return a.angle + (b.angle - a.angle) * ((time - a.time) / span);
  }
  return keys.back().angle;
}
