#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;
class Collider;
class HingeJoint2D;
class LimbSolver2D;
class ParticleSystem;
class PoseAnimator;
class Rigidbody2D;

// A zombie body: animated while it waits, switched once and for good into a physics
// ragdoll when something lethal touches it (the car, a saw, a barrel's blast) or a
// weapon hits it. The switch counts the kill; car contacts cost the car strength and,
// at 70, 40 and 0, a life of the run. Sits on the zombie's first child, tagged
// "Monster", next to the body's own rigid body and trigger collider.
//
// The class-wide counters are shared by every zombie and outlive scene changes; the
// race manager resets the run counters when a race scene starts.
class Ragdoll final : public Component {
 public:
  Ragdoll();

  // --- class-wide ---
  static inline int raceKillCount = 0;
  static inline int totalKillCount = 0;
  static inline int countShoot = 0;  // gun kills of this run
  static inline int countBoss = 0;
  // Boss kills in one run that earn the boss achievement, by map index.
  static inline const std::array<int, 6> totalBosses{12, 12, 14, 11, 8, 9};
  static inline int countSucKill = 0;  // kills of the combo that runs now
  static inline float timeKill = 0.0f;  // seconds left in the combo window
  // Seconds a fresh ragdoll keeps colliding with the car, and the damage factor of a
  // car contact. Set from the defence upgrade at the car's set-up; 1 reads as 0.5.
  static inline float colTime = 0.0f;
  // Added to a zombie's voice pitch at each hit (the zombie-size box effects).
  static inline float changeVoice = 0.0f;
  // A zombie or a saw has touched the car since the game was launched.
  static inline bool isDirty = false;
  // The head-effect voice line is blocked for five seconds after it was heard.
  static inline bool isLimitShit = false;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // --- scene values ---
  int id = 1;  // zombie kind: 1, 2, 3 ordinary, 4 the boss
  Ref<PoseAnimator> animator;
  std::vector<Ref<Collider>> colliders;
  std::vector<Ref<HingeJoint2D>> joints;
  std::vector<Ref<Rigidbody2D>> rbs;  // entry 0 takes every hit impulse
  std::vector<Ref<LimbSolver2D>> solvers;
  std::vector<Ref<GameObject>> parts;  // five detachable parts; 0 is the head
  std::vector<Ref<Collider>> carColliders;  // slots, filled at death
  Ref<Rigidbody2D> bodyRb;
  Ref<GameObject> mainSpine;
  Ref<ParticleSystem> blood;
  Ref<ParticleSystem> fire;
  Ref<ParticleSystem> fire_add;
  Ref<AudioSource> audioSource;
  std::string laugh;       // clip played on the voice source at a combo
  std::string shit;        // clip played on the voice source at a head effect
  std::string bloodStrip;  // sprite of the kill notice
  LocalizedText killText1;
  Ref<GameObject> wheel;
  Ref<GameObject> spine1;  // optional: heavier with a weaker defence
  Ref<GameObject> spine2;  // optional

  // --- own state ---
  LocalizedText killText2;
  int shotAccel = 780;
  std::vector<Ref<GameObject>> cars;
  bool isRagdoll = false;
  bool isDead = false;
  // Set by the gun (and the bomb and rocket) just before the kill; handled in the
  // body's next physics step.
  bool isShot = false;
  bool isBoom = false;
  // What makes the kill, for the "kill" event: set by whoever calls ToggleRagdoll(true)
  // first ("car", "saw", "barrel", "gun", "flame", "bomb", "rocket").
  std::string killedBy = "unknown";

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  void ToggleRagdoll(bool ragdollOn);
  // Every ragdoll collider ignores every stored car collider, at once.
  void IgnorCollisions();
  Sequence CollisionOff();
  // Mode 0 car, 1 gun, 2 saw, 3 blast; others do nothing.
  void TearOff(int index);
  void KillSucEffect();
  void KillHeadEffect();
  void StopLimitShit();

 private:
  void PlayHitSound();
  // Below 0 reads as 0, exactly 1 as 0.5; the value is kept for later hits and runs.
  static void NormaliseColTime();
  void CountKill();
  void Detach(int part);
  void PairWithCars();
  void RaiseVoice(bool play);
  void SprayBlood(bool setShapeAngle, float shapeAngle);
  AudioSource* VoiceSource();

  Ref<AudioSource> voice_;
};
