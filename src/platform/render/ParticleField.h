#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/Vec2.h"
#include "platform/render/ArtLibrary.h"

class ParticleSystem;
class Scene;

// The particles of a scene's ParticleSystem components, simulated on the CPU by the
// presentation (the game only says what to emit). The random numbers come from the
// field's own seeded generator, so the same frames give the same particles.
class ParticleField final {
 public:
  struct Particle {
    Vec2 position;  // metres
    Vec2 velocity;  // metres per second
    float age = 0.0f;
    float lifetime = 1.0f;
    const ArtLibrary::ParticleArt* art = nullptr;
    // The burst's flash sprite (art->flash) rather than a round particle; it stays put.
    bool flash = false;
  };

  // Past this many the oldest give way, so a stuck emitter cannot eat the frame.
  static constexpr std::size_t kMaxParticles = 3000;

  explicit ParticleField(std::uint32_t seed = 1);

  // Emits for every playing, emitting system (rateOverTime per second, a burst at
  // each Play) and moves and ages every particle by `seconds` of game time.
  void Advance(const Scene& scene, float seconds, const ArtLibrary& art);
  const std::vector<Particle>& particles() const { return particles_; }
  void Clear();

 private:
  struct Emitter {
    std::weak_ptr<const bool> life;
    int playsSeen = 0;
    float carry = 0.0f;  // a fraction of a particle owed from earlier frames
  };

  float Uniform();  // 0..1
  void Emit(const ParticleSystem& system, const ArtLibrary::ParticleArt& art);

  std::uint32_t state_;
  std::map<const ParticleSystem*, Emitter> emitters_;
  std::vector<Particle> particles_;
};
