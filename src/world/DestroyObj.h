#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;
class BoxEffect;

// A box that breaks (plain or brick, the brick one tagged "BrickBox"), and the base of
// the plank and the random and specific boxes. A moving car breaks a box; a brick box
// also breaks when it falls onto the road; a barrel's blast breaks boxes and planks.
// Broken plain and brick boxes are counted for the run and the achievements.
class DestroyObj : public Component {
 public:
  // --- class-wide ---
  // Plain and brick boxes broken in this run; the race manager resets it.
  static inline int countBox = 0;
  // The last box effect that registered itself when it was used.
  static inline std::shared_ptr<BoxEffect> curEffect;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // --- scene values ---
  std::string destractable;  // template of the broken pieces
  Ref<AudioSource> audioSource;
  std::string clip;  // the breaking sound

  // bar: a barrel's blast breaks it (its pieces fly twice as hard).
  virtual void ExplodeTheObject(bool bar);

  void OnCollisionEnter(const Collision& collision) override;
  // A blast area (tagged "Barrel") breaks every kind; the random boxes ignore it.
  void OnTriggerEnter(Collider& other) override;

 protected:
  // The contacting object's body (or its nearest ancestor's) moves sideways faster
  // than 0.5 units per second; no body counts as standing.
  static bool IsMovingCar(const GameObject& other);
  // Pieces at this object's position, without rotation, and the breaking sound.
  void Shatter(bool bar, const std::string& pieces);
  void EmitBreak(const char* kind);
};
