#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/NativeHandle.h"
#include "platform/physics/PhysicsMaterial2D.h"

class PhysicsWorld;
class Rigidbody2D;

// The base of the 2D colliders: a shape of the scene's physics world, solid or a
// trigger, on the object's body. The body is the Rigidbody2D of the object or of its
// nearest ancestor that has one (a car body made of several child shapes), or else a
// static body of the collider's own, which follows the object's transform when game
// code moves it.
//
// The collider is in the world while it is enabled and its object active; disabling
// it ends its contacts (exits for the other side). The physics layer is the object's
// layer (0..31); see Physics2D for what may ignore what. The shape is taken from the
// transforms (scale included) when the collider enters the world, so moving a child
// collider relative to its body later needs Rebuild().
//
// Contacts and triggers arrive through the components' OnCollisionEnter/Exit and
// OnTriggerEnter/Exit after the step that saw them; ContactLedger has the rules.
class Collider : public Component {
 public:
  ~Collider() override;

  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // Shared with every collider that names the same material; null uses the defaults.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The body this collider is a shape of; null for a static collider without one.
  Rigidbody2D* attachedRigidbody() const;
  bool IsTouching(const Collider& other) const;

  // Unique for the program's run, in creation order.
  std::uint32_t serial() const { return serial_; }

  // The geometry in world space, as it enters the physics world: the offset and the
  // object's transform (scale included) applied, a circle's radius grown by the
  // larger scale. Read from the current transforms, so it follows a moving body; a
  // child moved against its body without Rebuild() shows where its transform is.
  // Polygons are the outline as given, before any split into convex pieces.
  std::vector<ColliderShape> WorldShapes() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider();
  // The geometry in the object's local space, without the offset.
  virtual std::vector<ColliderShape> Shapes() const = 0;
  // Takes the shapes out of the world and puts them back (after a geometry change).
  void Rebuild();

 private:
  friend class Physics2D;
  friend class PhysicsMaterial2D;
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void CreateFixtures();
  void DestroyFixtures();
  bool InWorld() const { return !fixtures_.empty() || static_cast<bool>(holder_); }
  NativeBody BodyOfFixtures() const;
  void ApplyMaterial();
  // Box2D filters the contacts again in the next step and looks for pairs that were
  // filtered out before.
  void Refilter();
  void WakeBody();
  // Broad-phase entries: one per shape, one per edge of a chain.
  int ProxyCount() const;
  void SyncHolderFromTransform();
  void OnFixtureLost(NativeFixture fixture);
  bool IsIgnoring(const Collider& other) const;
  void SetIgnoring(const Collider& other, bool ignore);

  static std::uint32_t nextSerial_;
  std::uint32_t serial_;
  Vec2 offset_;
  bool isTrigger_ = false;
  std::shared_ptr<PhysicsMaterial2D> material_;
  PhysicsWorld* world_ = nullptr;
  std::vector<NativeFixture> fixtures_;
  Rigidbody2D* bodyOwner_ = nullptr;  // whose body the fixtures are on, if not holder_'s
  NativeBody holder_;                 // the static body of a collider without a Rigidbody2D
  Vec2 holderPosition_;
  float holderRotation_ = 0.0f;
  int filteredLayer_ = 0;
  std::vector<std::uint32_t> ignored_;  // serials, sorted
};
