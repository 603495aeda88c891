#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;
class ParticleSystem;

// An exploding barrel. A moving car or saw sets it off at once; another barrel's
// blast area sets it off 0.1 seconds later, so rows of barrels go off in a chain.
// The blast switches on the barrel's circle trigger (tagged "Barrel", like the
// barrel), which zombies, boxes, planks and other barrels react to, and the barrel
// is removed 0.2 seconds later. Its explosion object outlives it.
class BarrelDestroy final : public Component {
 public:
  BarrelDestroy();

  // Barrel blasts of this run; the race manager resets it.
  static inline int countBarrel = 0;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  Ref<ParticleSystem> ps;
  Ref<GameObject> explosion;
  Ref<AudioSource> aus;

  // Also called by name after a delay ("ExplodeBarrel"). A barrel blows up once: a
  // second set-off (another barrel's area, a second collider of the car, its own
  // chain call arriving late) finds it exploded and does nothing.
  void ExplodeBarrel();
  bool exploded() const { return exploded_; }

  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool exploded_ = false;
};
