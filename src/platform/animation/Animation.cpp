/*
 * Keeps count of clip playback without moving anything: the clip played last, the time it has left
 * and how often each was started. Play gives every clip the same kClipSeconds, which Update then
 * runs down to zero.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void Animation::Play(const std::string& clip) {
  // An empty clips list accepts any name. Otherwise an unknown name warns once per component and
  // leaves the current clip and the counts untouched.
  if (!clips.empty() && std::find(clips.begin(), clips.end(), clip) == clips.end()) {
    if (std::find(warned_.begin(), warned_.end(), clip) == warned_.end()) {
      warned_.push_back(clip);
      Log::Warning(gameObject().name + ": no animation clip named " + clip);
    }
    return;
  }
  lastPlayed_ = clip;
  // Playing the same clip again restarts its time; playing another makes IsPlaying false for the
  // earlier one at once.
  remaining_ = kClipSeconds;
  auto found = std::find_if(counts_.begin(), counts_.end(), [&](const auto& entry) { return entry.first == clip; });
  if (found == counts_.end()) {
    counts_.emplace_back(clip, 1);
  } else {
    ++found->second;
  }
}

bool Animation::IsPlaying(const std::string& clip) const { return remaining_ > 0.0f && lastPlayed_ == clip; }

int Animation::playCount(const std::string& clip) const {
  for (const auto& [name, count] : counts_) {
    if (name == clip) return count;
  }
  return 0;
}

void Animation::Update() {
  if (remaining_ > 0.0f) remaining_ = std::max(0.0f, remaining_ - Time::DeltaTime());
}
