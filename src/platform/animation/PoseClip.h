#pragma once

#include <string>
#include <vector>

// One clip of a skeletal pose animation: for each bone (found by object name under
// the animated object) the bone's local rotation in degrees at key times. Between
// keys the angle is interpolated linearly; before the first key it holds the first
// value, after the last the last one (or wraps, for a looping clip).
class PoseClip final {
 public:
  struct Key {
    float time = 0.0f;   // seconds from the clip's start
    float angle = 0.0f;  // degrees, counter-clockwise, relative to the bone's parent
  };
  struct Track {
    std::string bone;
    std::vector<Key> keys;  // in time order
  };

  std::string name;
  float length = 1.0f;  // seconds; a looping clip wraps here
  bool loop = true;
  std::vector<Track> tracks;

  // The angle of a track at a time of the clip (already wrapped by the caller).
  static float Sample(const Track& track, float time);
};
