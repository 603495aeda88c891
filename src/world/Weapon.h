#pragma once

#include <string>

#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Ragdoll;
class Text;

// A car's weapon, fired by itself when a zombie body enters its trigger area while
// ammunition is left: a flamethrower on car 4, a bomb launcher on car 7 and a gun on
// every other car. The car sets the ammunition from its weapon upgrade.
class Weapon final : public Component {
 public:
  Weapon();

  // --- class-wide ---
  // Ammunition left; set at the car's set-up, refilled by the weapon box effect.
  static inline int patronCount = 0;
  // The zombie body the last bomb was launched at.
  static inline Ref<GameObject> target;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // --- scene values ---
  // Carries the shot's animation ("Shot"), the sound and the flame's particles.
  Ref<GameObject> gunShot;
  std::string projectile;  // the bomb's template
  Ref<GameObject> startPoint;
  Ref<Text> patronCountText;

  // --- own state ---
  bool shotDone = false;  // a bomb left less than 0.2 seconds ago

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void StartFlame(Collider& col);
  void StopFlame();
  Sequence DieZombie(Ref<Ragdoll> zombie);
  Sequence StartBomb(Ref<Ragdoll> zombie);

 private:
  void ShowCount();
};
