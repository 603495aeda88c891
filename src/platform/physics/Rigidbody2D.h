#pragma once

#include <cstdint>

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/physics/NativeHandle.h"

class PhysicsWorld;

enum class RigidbodyType2D {
  Dynamic,    // moved by forces, gravity and contacts
  Kinematic,  // moved only by its velocity; pushes dynamic bodies, feels nothing
  Static,     // does not move unless its transform is moved
};

enum class ForceMode2D {
  Force,    // newtons (or newton metres), applied over the next physics step
  Impulse,  // newton seconds (or newton metre seconds), changes the velocity at once
};

// A body of the scene's physics world, on the object whose pose it drives. The
// object's colliders, and those of its children that have no body of their own,
// are its shapes.
//
// Pose: position and rotation are the transform's. After each physics step the
// world writes the body's pose to the transform; a transform that game code moves
// (SetPosition, SetRotation) between steps teleports the body there before the next
// one, keeping its velocity.
//
// The body exists from Awake to OnDestroy. While the object is inactive, the
// component disabled or simulated false, it is out of the simulation: it does not
// move and touches nothing, and the contacts it had end (with exits for the other
// side). A destroyed object's body leaves at once and is removed after the frame.
//
// Units: metres, seconds, kilograms, degrees (counter-clockwise positive).
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);

  // Kilograms, 1 unless set. The colliders' densities follow from it (in proportion
  // to their areas, triggers only when there is nothing solid), so the shapes give
  // the centre of mass and the inertia and the body weighs exactly this much.
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  // Of the current shapes, kg·m² about the centre of mass.
  float inertia() const;
  Vec2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Per second; 0 is none.
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  Vec2 velocity() const;
  void SetVelocity(Vec2 metresPerSecond);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // The velocity of the body's material at a world point.
  Vec2 GetPointVelocity(Vec2 worldPoint) const;

  Vec2 position() const;
  float rotation() const;
  // The pose at the start of the last physics step. The window draws bodies between
  // that pose and the current one, so motion looks smooth at any display rate.
  // A body of a switched-off object takes no part in the steps, so its pose then is
  // simply the transform's.
  Vec2 previousPosition() const;
  float previousRotation() const;

  bool IsSleeping() const;
  void WakeUp();

  // Forces act during the next physics step only (call them from FixedUpdate to push
  // continuously); impulses change the velocity at once. Nothing happens to a body
  // that is not dynamic or not awake yet.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider;
  friend class Joint2D;
  friend class PhysicsWorld;

  // Made on first need: by Awake, or earlier by a collider or joint awakening first.
  NativeBody EnsureBody();
  NativeBody native() const { return body_; }
  void MarkMassDirty() { massDirty_ = true; }
  void ApplyMassIfDirty();
  void UpdateEnabled();
  // Whether Box2D simulates the body.
  bool Simulating() const { return body_ && enableNotified && simulated_; }
  // Teleports the body to a transform moved since the last step, and notes the
  // pose at the step's start.
  void SyncFromTransform();
  void WriteToTransform();
  int HierarchyDepth() const;
  void OnNativeLost();

  PhysicsWorld* world_ = nullptr;
  NativeBody body_;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool fixedRotation_ = false;
  bool simulated_ = true;
  bool massDirty_ = true;
  // Until the body exists.
  Vec2 initialVelocity_;
  float initialAngularVelocity_ = 0.0f;
  // The pose last written to or read from the transform: a difference is a teleport.
  Vec2 syncedPosition_;
  float syncedRotation_ = 0.0f;
  // The transform's pose stamp when synced was read from it (0: not read from it).
  std::uint64_t syncedStamp_ = 0;
  // Box2D's pose as last written to the transform, by its bits: a body that has not
  // moved since (asleep, or at rest) under a transform that has not changed since
  // needs no new write.
  std::uint32_t writtenBits_[3] = {};
  std::uint64_t writtenStamp_ = 0;
  Vec2 stepStartPosition_;
  float stepStartRotation_ = 0.0f;
  // In the world's list of bodies a step visits (those of active objects), or made
  // since the last step: Box2D has the pose the transform had at the last step.
  bool stepping_ = false;
};
