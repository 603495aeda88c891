/*
 * Steps the particles by one frame: forgets emitters whose system is gone, turns new plays into
 * bursts and rates into a steady stream, then ages, moves and removes particles. Emit draws from
 * one xorshift state in a fixed order, so an added or reordered draw changes what follows.
 * Particles point at their art, which must outlive them.
 */
#include "platform/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"

// Xorshift never leaves zero, so a zero seed is replaced.
ParticleField::ParticleField(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

void ParticleField::Clear() {
  emitters_.clear();
  particles_.clear();
}

float ParticleField::Uniform() {
  // xorshift32: tiny, and the same on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleField::Emit(const ParticleSystem& system, const ArtLibrary::ParticleArt& art) {
  const Transform& t = system.transform();
  float direction = 0.0f;
  Vec2 start = t.position();
  if (system.shapeEnabled) {
    direction = t.rotation() + system.shapeAngle + (Uniform() * 2.0f - 1.0f) * art.spread;
    start += Vec2{Uniform() - 0.5f, Uniform() - 0.5f} * 0.2f;
  } else {
    direction = Uniform() * 360.0f;
  }
  Particle particle;
  particle.position = start;
  particle.velocity = Rotate({art.speed * (0.6f + 0.8f * Uniform()), 0.0f}, direction);
  particle.lifetime = std::max(0.05f, art.lifetime * (0.7f + 0.6f * Uniform()));
  particle.art = &art;
  if (particles_.size() >= kMaxParticles) particles_.erase(particles_.begin());
  particles_.push_back(particle);
}

void ParticleField::Advance(const Scene& scene, float seconds, const ArtLibrary& art) {
  // Written as a negation so that NaN becomes 0 too.
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    // Done before the lookup below: a new system may sit at a dead one's address and would inherit
    // its count and carry.
    it = it->second.life.expired() ? emitters_.erase(it) : std::next(it);
  }
  for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
    if (!system->enabled()) continue;
    auto [found, added] = emitters_.try_emplace(system);
    Emitter& emitter = found->second;
    const ArtLibrary::ParticleArt& look = art.Particles(system->gameObject().name);
    if (added) {
      emitter.life = system->LifeToken();
      // A system seen for the first time may have played long ago: its bursts are over.
      emitter.playsSeen = system->playCount();
    }
    for (; emitter.playsSeen < system->playCount(); ++emitter.playsSeen) {
      // A system with a rate but no burstCount bursts nothing; with neither, the art's own burst
      // is used.
      const int count = system->burstCount > 0 ? system->burstCount : (system->rateOverTime > 0.0f ? 0 : look.burst);
      // Before the burst, so its particles draw over the flash; it draws no random
      // numbers, so the particles are the same with or without one.
      if (!look.flash.empty() && look.flashSeconds > 0.0f) {
        Particle flash;
        flash.position = system->transform().position();
        flash.lifetime = look.flashSeconds;
        flash.art = &look;
        flash.flash = true;
        if (particles_.size() >= kMaxParticles) particles_.erase(particles_.begin());
        particles_.push_back(flash);
      }
      for (int i = 0; i < count; ++i) Emit(*system, look);
    }
    if (system->isPlaying() && system->emissionEnabled && system->rateOverTime > 0.0f) {
      emitter.carry += system->rateOverTime * seconds;
      // At 10 a second and 0.016 s a frame, the seventh frame brings the carry to 1.12: one
      // particle goes out and 0.12 stays owed. Whatever exceeds the cap of 500 stays owed as well.
      const int count = static_cast<int>(std::min(emitter.carry, 500.0f));
      emitter.carry -= static_cast<float>(count);
      for (int i = 0; i < count; ++i) Emit(*system, look);
    } else {
      emitter.carry = 0.0f;
    }
  }
  for (Particle& particle : particles_) {
    particle.age += seconds;
    if (particle.flash) continue;
    particle.velocity.y -= particle.art->gravity * seconds;
    particle.position += particle.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}
