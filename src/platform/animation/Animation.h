#pragma once

// The animation room (platform/animation): things that move by rule rather than by
// physics. Animation (below), the main class, plays named clips on an object;
// PoseAnimator and PoseClip pose a ragdoll's limbs, LimbSolver2D and TwoBoneIK reach
// a limb for a point. It includes the scene room and the standard library only.

#include <string>
#include <vector>

#include "platform/scene/Component.h"

// Plays named clips on an object ("ShowWin", "TooSlow", "EndFuel2"...). A clip is a
// short tween the presentation knows by name; the game only says which one to
// play. Clip names the object does not know are ignored, as a player would expect
// from a missing animation, with one warning per name.
class Animation final : public Component {
 public:
  // Names of the clips this object has (scene data). Empty: every name is accepted.
  std::vector<std::string> clips;

  void Play(const std::string& clip);
  bool IsPlaying(const std::string& clip) const;
  const std::string& lastPlayed() const { return lastPlayed_; }
  int playCount(const std::string& clip) const;

  void Update() override;

  // Seconds a clip runs; the presentation replaces clips with real tweens later.
  static constexpr float kClipSeconds = 0.35f;

 private:
  std::string lastPlayed_;
  float remaining_ = 0.0f;
  std::vector<std::pair<std::string, int>> counts_;
  std::vector<std::string> warned_;
};
