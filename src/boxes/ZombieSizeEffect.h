#pragma once

#include "boxes/BoxEffect.h"
#include "common/Vec2.h"

// Resizes every active zombie and changes the pitch their hits add to their voices
// (Ragdoll.changeVoice); the end sets scale (1, 1) and pitch 0 whatever they were.
// With no zombie in the scene changeVoice keeps its value.
class ZombieSizeEffect : public BoxEffect {
 public:
  void Use() override;
  void CancelUse() override;

 protected:
  ZombieSizeEffect(Vec2 scale, float voice) : scale_(scale), voice_(voice) {}

 private:
  Vec2 scale_;
  float voice_;
};
