/*
 * Flips a playing flag and counts plays, so replaying while playing still registers.
 */
#include "platform/render/ParticleSystem.h"

void ParticleSystem::Play() {
  playing_ = true;
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}
