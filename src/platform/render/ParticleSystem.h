#pragma once

#include "platform/scene/Component.h"

// A particle effect (dust, smoke, flame, blood, blast). The game sets what it
// emits; the presentation draws the particles. Headless runs keep the state only,
// which is everything the game reads back.
class ParticleSystem final : public Component {
 public:
  // Starts emitting (and clears a stop). A one-shot burst is emitted at each Play.
  void Play();
  // Stops emitting; particles already out live on in the presentation.
  void Stop();
  bool isPlaying() const { return playing_; }

  // Whether the emitter runs while playing.
  bool emissionEnabled = true;
  // Particles per second while playing and emitting.
  float rateOverTime = 10.0f;
  // Particles thrown at once at each Play.
  int burstCount = 0;
  // The emitter's shape: when off, particles start at the object's position.
  bool shapeEnabled = true;
  // Direction of the emitter's cone, degrees from the object's x axis.
  float shapeAngle = 0.0f;
  // Starts playing when the scene starts.
  bool playOnAwake = false;

  // How many times Play was called (the presentation turns each into a burst).
  int playCount() const { return playCount_; }

  void Start() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
};
