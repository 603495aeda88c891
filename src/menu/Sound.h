#pragma once

#include <string>
#include <vector>

#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;

// The race music: a track drawn at random, then another when it has run out, for
// as long as the race scene lasts. The same track may come twice in a row.
class Sound final : public Component {
 public:
  std::vector<std::string> music;  // clip names, at least three
  Ref<AudioSource> audioSource;

  void Start() override;

  // Index into `music` of the track playing; -1 before the first.
  int currentTrack() const { return currentTrack_; }

 private:
  Sequence PlayMusic();

  int currentTrack_ = -1;
};
