#pragma once

// The physics room (platform/physics): the 2D physics on Box2D. PhysicsWorld (below),
// the main class, is one scene's world and its step; Rigidbody2D, the colliders and
// the joints are its components; Physics2D answers queries (raycasts, overlaps);
// ContactLedger turns Box2D's contacts into the scene's contact calls. Box2D is
// included only by this room's .cpp files; its objects pass between them as
// NativeHandle tokens.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/Vec2.h"
#include "platform/scene/ScenePhysics.h"
#include "platform/physics/NativeHandle.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"

class Collider;
class Joint2D;
class Rigidbody2D;
class Scene;

// The physics world of one scene, on Box2D. One world unit is one metre; gravity is
// (0, -9.81) m/s² unless set. The first physics component of a scene makes it and
// hands it to the scene (Scene::SetPhysics), which owns it and drops it after its
// objects' OnDestroy.
//
// One step, as the frame loop calls it after every FixedUpdate:
//   1. colliders whose object changed layer are re-filtered;
//   2. bodies whose colliders or mass changed get their densities;
//   3. transforms moved by game code since the last step teleport their bodies;
//   4. joints enabled since the last step are made (they need both bodies' masses);
//   5. Box2D's step at Physics2D's iteration counts;
//   6. the bodies' poses are written to their objects' transforms, parents first.
// DeliverContacts then hands out what the step touched and untouched (see
// ContactLedger for the rules).
//
// Box2D is locked only inside step 5, and no game code runs there: the contact
// listener and filter only record. So components may add, remove, enable, disable
// or move bodies, colliders and joints from any hook, contact callbacks included.
class PhysicsWorld final : public ScenePhysics {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The scene's world, made on first use. A scene given some other ScenePhysics is a
  // programmer's mistake and stops the program.
  static PhysicsWorld& Of(Scene& scene);
  // The scene's world when it has one.
  static PhysicsWorld* Find(const Scene& scene);

  Vec2 gravity() const;
  void SetGravity(Vec2 metresPerSecondSquared);

  void Step(float seconds) override;
  void DeliverContacts(Scene& scene) override;

  // Colliders overlapping a circle, in creation order.
  std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask = Physics2D::kAllLayers,
                                          bool includeTriggers = true) const;
  // The nearest collider along a ray; direction need not be unit length.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      std::uint32_t layerMask = Physics2D::kAllLayers,
                                      bool includeTriggers = true) const;
  // Whether two colliders touch now (solid contact or trigger overlap), as of the
  // last step.
  bool IsTouching(const Collider& a, const Collider& b) const;

  // How long Box2D's own solver took in the last step, as Box2D measures it
  // (milliseconds); for benchmarks that split a step into Box2D and the game.
  float lastSolverMilliseconds() const;

  // The Box2D world as the game built it (bodies, fixtures, joints, velocities),
  // for benchmarks that rebuild it in plain Box2D to set the game's step against
  // Box2D's own; read it, never change it.
  NativeWorld ExportNative() const { return native(); }
  // Whether the game lets two of the exported fixtures touch (the layer matrix and
  // the per-pair ignores), so such a rebuild can filter the same way.
  bool WouldCollide(NativeFixture a, NativeFixture b) const;

 private:
  friend class Collider;
  friend class Joint2D;
  friend class Physics2D;
  friend class Rigidbody2D;
  struct Impl;

  NativeWorld native() const;
  // The static body at the origin that joints without a connected body hold on to.
  NativeBody groundBody() const;
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  // The bodies of active objects, in the order of all bodies (parents first).
  void RefreshStepping();
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint);
  void Prepare();
  void WriteBack();
  // After a change of the layer matrix, in every live world.
  static void LayersChanged(int layerA, int layerB);

  std::unique_ptr<Impl> impl_;
};
