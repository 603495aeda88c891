/*
 * Playing a clip looks it up by name, resets the clock and poses the bones at once; each update
 * then advances the clock and writes the sampled angles again. Bones are looked up once, into a
 * table indexed like the clips and their tracks, and the playing clip is held by address, so the
 * clip list must stay unchanged after binding.
 */
#include "platform/animation/PoseAnimator.h"

#include <cmath>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace {
// Searches depth first, so the first match in that order wins when names repeat; the root itself
// is not tested.
GameObject* FindBone(Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* child = root.GetChild(i);
    if (child->gameObject().name == name) return &child->gameObject();
    if (GameObject* deeper = FindBone(*child, name)) return deeper;
  }
  return nullptr;
}
const std::string kNoClip;
}  // namespace

void PoseAnimator::Bind() {
  bound_ = true;
  bones_.clear();
  for (const PoseClip& clip : clips) {
    std::vector<Ref<GameObject>> bones;
    for (const auto& track : clip.tracks) {
      GameObject* bone = FindBone(transform(), track.bone);
      if (!bone) Log::Warning(gameObject().name + ": animation clip " + clip.name + " names no bone " + track.bone);
      // A missing bone still takes a slot, keeping table and track indexes equal; Apply skips it.
      bones.emplace_back(bone);
    }
    bones_.push_back(std::move(bones));
  }
}

void PoseAnimator::Play(const std::string& clip) {
  if (!bound_) Bind();
  playing_ = nullptr;
  time_ = 0.0f;
  for (const PoseClip& candidate : clips) {
    if (candidate.name == clip) playing_ = &candidate;
  }
  if (!playing_) {
    Log::Warning(gameObject().name + ": no pose clip named " + clip);
    return;
  }
  Apply();
}

void PoseAnimator::Stop() { playing_ = nullptr; }

const std::string& PoseAnimator::currentClip() const { return playing_ ? playing_->name : kNoClip; }

void PoseAnimator::Start() {
  if (!bound_) Bind();
  // A clip started by an earlier Play call takes precedence over the default.
  if (!defaultClip.empty() && !playing_) Play(defaultClip);
}

void PoseAnimator::Update() {
  if (!playing_) return;
  time_ += Time::DeltaTime() * speed;
  const float length = playing_->length;
  if (playing_->loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
    // With a negative speed fmod returns a negative time: -0.25 in a clip of length 1 becomes
    // 0.75.
    if (time_ < 0.0f) time_ += length;
  } else if (time_ > length) {
    // A clip that does not loop holds its end pose and still counts as playing.
    time_ = length;
  }
  Apply();
}

void PoseAnimator::Apply() {
  const std::size_t clipIndex = static_cast<std::size_t>(playing_ - clips.data());
  const auto& bones = bones_[clipIndex];
  for (std::size_t i = 0; i < playing_->tracks.size(); ++i) {
    if (GameObject* bone = bones[i].get()) {
      bone->transform().localRotation = PoseClip::Sample(playing_->tracks[i], time_);
    }
  }
}
