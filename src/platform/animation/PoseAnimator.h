#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/animation/PoseClip.h"

// Plays skeletal pose clips on the bones under its object (a zombie's walk). Each
// frame it writes every animated bone's local rotation from the playing clip; a
// disabled animator writes nothing, so the bones keep the last pose (which is what
// a body turning into a ragdoll starts from). Limb solvers run after it, in
// LateUpdate, and bend the animated pose toward their targets.
class PoseAnimator final : public Component {
 public:
  std::vector<PoseClip> clips;
  // Played when the object first starts; empty plays nothing.
  std::string defaultClip;
  // Playback rate: 1 normal, 0 frozen, 2 twice as fast.
  float speed = 1.0f;

  // Starts a clip from its beginning; an unknown name logs a warning and stops.
  void Play(const std::string& clip);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  const std::string& currentClip() const;
  // Seconds into the playing clip (wrapped for a looping one).
  float time() const { return time_; }

  void Start() override;
  void Update() override;

 private:
  void Bind();
  void Apply();

  const PoseClip* playing_ = nullptr;
  float time_ = 0.0f;
  bool bound_ = false;
  // Per clip, per track: the bone it drives (empty when the bone is missing).
  std::vector<std::vector<Ref<GameObject>>> bones_;
};
