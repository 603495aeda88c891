#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/Vec2.h"

class Animation;
class ArtLibrary;
class GameObject;
class Scene;

// Turns the clips the game plays on Animation components ("ShowWin", "TooSlow"...)
// into tweens of scale, opacity and position (a slide, a shake), timed in real
// (unscaled) seconds: a pause window opens while the game's time stands still.
class TweenClock final {
 public:
  struct Pose {
    Vec2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
    Vec2 offset;  // UI: reference pixels; the scene camera: metres
  };

  // Notices newly played clips (a clip played again restarts) and moves time on.
  void Advance(const Scene& scene, float unscaledSeconds, const ArtLibrary& art);
  // The pose of the object's own clip; the identity when it has none or was never
  // seen playing (a clip already running at the first look counts as finished).
  Pose PoseOf(const GameObject& object, const ArtLibrary& art) const;
  void Clear() { clips_.clear(); }

 private:
  struct Playing {
    std::weak_ptr<const bool> life;
    std::string clip;
    int plays = 0;
    float elapsed = 0.0f;
  };
  std::map<const Animation*, Playing> clips_;
};
