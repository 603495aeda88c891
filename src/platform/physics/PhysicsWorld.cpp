#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kDefaultGravityY = -9.81f;

std::vector<PhysicsWorld*>& LiveWorlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

Collider* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

Vec2 ToVec2(b2Vec2 v) { return {v.x, v.y}; }

bool InMask(const Collider& collider, std::uint32_t layerMask) {
  const int layer = collider.gameObject().layer;
  return layer >= 0 && layer < Physics2D::kLayerCount && (layerMask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool TouchOf(b2Contact* contact, ContactLedger::Touch& touch) {
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  touch.a = ColliderOf(fixtureA);
  touch.b = ColliderOf(fixtureB);
  if (!touch.a || !touch.b) return false;
  touch.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
  b2Body* bodyA = fixtureA->GetBody();
  b2Body* bodyB = fixtureB->GetBody();
  const int pointCount = contact->GetManifold()->pointCount;
  b2Vec2 point = 0.5f * (bodyA->GetWorldCenter() + bodyB->GetWorldCenter());
  if (pointCount > 0) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    point.SetZero();
    for (int i = 0; i < pointCount; ++i) point += manifold.points[i];
    point *= 1.0f / static_cast<float>(pointCount);
  }
  touch.point = ToVec2(point);
  touch.velocityA = ToVec2(bodyA->GetLinearVelocityFromWorldPoint(point));
  touch.velocityB = ToVec2(bodyB->GetLinearVelocityFromWorldPoint(point));
  return true;
}

}  // namespace

struct PhysicsWorld::Impl {
  // Records; never changes the world (Box2D is locked while it calls).
  class Listener final : public b2ContactListener {
   public:
    explicit Listener(ContactLedger& ledger) : ledger_(ledger) {}
    // A pair already touching elsewhere (a shape on two edges of a road) is only
    // counted: the point and velocities are worked out for events alone.
    void BeginContact(b2Contact* contact) override {
      const Collider* a = ColliderOf(contact->GetFixtureA());
      const Collider* b = ColliderOf(contact->GetFixtureB());
      if (a && b && ledger_.CountedAnotherTouch(*a, *b)) return;
      ContactLedger::Touch touch;
      if (TouchOf(contact, touch)) ledger_.Begin(touch);
    }
    void EndContact(b2Contact* contact) override {
      const Collider* a = ColliderOf(contact->GetFixtureA());
      const Collider* b = ColliderOf(contact->GetFixtureB());
      if (a && b && ledger_.CountedOneTouchLess(*a, *b)) return;
      ContactLedger::Touch touch;
      if (TouchOf(contact, touch)) ledger_.End(touch);
    }

   private:
    ContactLedger& ledger_;
  };

  // The layer matrix and the per-pair ignores. b2Filter's 16 category bits cannot
  // hold 32 layers, so this replaces Box2D's own filtering.
  class Filter final : public b2ContactFilter {
   public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
      const Collider* a = ColliderOf(fixtureA);
      const Collider* b = ColliderOf(fixtureB);
      if (!a || !b) return true;
      if (Physics2D::GetIgnoreLayerCollision(a->gameObject().layer, b->gameObject().layer)) return false;
      return !a->IsIgnoring(*b);
    }
  };

  // Box2D destroys a body's fixtures and joints with it; their components forget them.
  class Goodbyes final : public b2DestructionListener {
   public:
    void SayGoodbye(b2Joint* joint) override {
      if (auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) owner->OnNativeLost();
    }
    void SayGoodbye(b2Fixture* fixture) override {
      if (Collider* owner = ColliderOf(fixture)) owner->OnFixtureLost(NativeFixture::Wrap(fixture));
    }
  };

  Impl() : world(b2Vec2(0.0f, kDefaultGravityY)), listener(ledger) {
    world.SetContactListener(&listener);
    world.SetContactFilter(&filter);
    world.SetDestructionListener(&goodbyes);
    const b2BodyDef groundDef;
    ground = world.CreateBody(&groundDef);
  }

  b2World world;
  ContactLedger ledger;
  Listener listener;
  Filter filter;
  Goodbyes goodbyes;
  b2Body* ground = nullptr;
  // Every body, parents before children, in the order they came otherwise.
  std::vector<Rigidbody2D*> bodies;
  // The bodies on active objects, in the same order: the only ones a step visits,
  // so bodies of switched-off objects cost it nothing. (A body on an active object
  // that Box2D does not simulate still follows its transform, as a ragdoll's parts
  // follow the walking zombie until they fall.)
  std::vector<Rigidbody2D*> stepping;
  bool steppingStale = true;
  std::uint64_t activationSeen = 0;
  // Whether bodies may be out of their parents-first order: a body came, or some
  // object changed parents since the order was last checked.
  bool orderStale = true;
  std::uint64_t hierarchySeen = 0;
  std::vector<Collider*> colliders;
  std::vector<Joint2D*> joints;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { LiveWorlds().push_back(this); }

PhysicsWorld::~PhysicsWorld() {
  std::erase(LiveWorlds(), this);
  // Normally every component has let go by now (the scene drops its world after
  // OnDestroy); any that has not must not reach into a freed world later.
  for (Rigidbody2D* body : impl_->bodies) body->OnNativeLost();
  for (Collider* collider : impl_->colliders) {
    collider->fixtures_.clear();
    collider->holder_.Reset();
    collider->bodyOwner_ = nullptr;
    collider->world_ = nullptr;
  }
  for (Joint2D* joint : impl_->joints) {
    joint->joint_.Reset();
    joint->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (ScenePhysics* existing = scene.physics()) {
    if (auto* world = dynamic_cast<PhysicsWorld*>(existing)) return *world;
    Log::Error("scene " + scene.name() + " has a physics world that is not a PhysicsWorld; physics components need one");
    std::abort();
  }
  auto made = std::make_unique<PhysicsWorld>();
  PhysicsWorld& world = *made;
  scene.SetPhysics(std::move(made));
  return world;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) { return dynamic_cast<PhysicsWorld*>(scene.physics()); }

Vec2 PhysicsWorld::gravity() const { return ToVec2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 metresPerSecondSquared) {
  impl_->world.SetGravity(b2Vec2(metresPerSecondSquared.x, metresPerSecondSquared.y));
  // Sleeping bodies would otherwise hang in the air until something touched them.
  for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

NativeWorld PhysicsWorld::native() const { return NativeWorld::Wrap(&impl_->world); }
NativeBody PhysicsWorld::groundBody() const { return NativeBody::Wrap(impl_->ground); }

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  impl_->bodies.push_back(&body);
  impl_->orderStale = true;
  impl_->steppingStale = true;
}
void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  std::erase(impl_->bodies, &body);
  std::erase(impl_->stepping, &body);
}

void PhysicsWorld::RefreshStepping() {
  const std::uint64_t activation = GameObject::activationGeneration();
  if (!impl_->steppingStale && activation == impl_->activationSeen) return;
  impl_->steppingStale = false;
  impl_->activationSeen = activation;
  impl_->stepping.clear();
  for (Rigidbody2D* body : impl_->bodies) {
    body->stepping_ = body->gameObject().activeInHierarchy();
    if (body->stepping_) impl_->stepping.push_back(body);
  }
}
void PhysicsWorld::AddCollider(Collider& collider) { impl_->colliders.push_back(&collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { std::erase(impl_->colliders, &collider); }
void PhysicsWorld::AddJoint(Joint2D& joint) {
  if (std::find(impl_->joints.begin(), impl_->joints.end(), &joint) == impl_->joints.end()) {
    impl_->joints.push_back(&joint);
  }
}
void PhysicsWorld::RemoveJoint(Joint2D& joint) { std::erase(impl_->joints, &joint); }

float PhysicsWorld::lastSolverMilliseconds() const { return impl_->world.GetProfile().step; }

bool PhysicsWorld::WouldCollide(NativeFixture a, NativeFixture b) const {
  b2Fixture* fixtureA = a.Get<b2Fixture>();
  b2Fixture* fixtureB = b.Get<b2Fixture>();
  return fixtureA && fixtureB && impl_->filter.ShouldCollide(fixtureA, fixtureB);
}

void PhysicsWorld::Step(float seconds) {
  if (seconds <= 0.0f) return;
  Prepare();
  impl_->world.Step(seconds, Physics2D::velocityIterations(), Physics2D::positionIterations());
  WriteBack();
}

void PhysicsWorld::Prepare() {
  // Index loops throughout: making a joint may make the connected object's body.
  std::vector<Collider*>& colliders = impl_->colliders;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider& collider = *colliders[i];
    const int layer = collider.gameObject().layer;
    if (layer == collider.filteredLayer_) continue;
    collider.filteredLayer_ = layer;
    collider.Refilter();
    collider.WakeBody();
  }
  // A body of a switched-off object gets its mass and its pose once it is back.
  RefreshStepping();
  const std::vector<Rigidbody2D*>& bodies = impl_->stepping;
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->ApplyMassIfDirty();
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SyncFromTransform();
  for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->SyncHolderFromTransform();
  std::vector<Joint2D*>& joints = impl_->joints;
  for (std::size_t i = 0; i < joints.size(); ++i) {
    Joint2D& joint = *joints[i];
    if (joint.IsMade()) {
      joint.BeforeStep();
    } else {
      joint.TryMake();
    }
  }
}

void PhysicsWorld::WriteBack() {
  // A child's local pose depends on its parent's, so parents are written first.
  // The order can only break when a body comes or an object changes parents.
  const std::uint64_t hierarchy = Transform::hierarchyGeneration();
  if (impl_->orderStale || hierarchy != impl_->hierarchySeen) {
    impl_->orderStale = false;
    impl_->hierarchySeen = hierarchy;
    std::vector<Rigidbody2D*>& bodies = impl_->bodies;
    int previousDepth = 0;
    bool ordered = true;
    for (Rigidbody2D* body : bodies) {
      const int depth = body->HierarchyDepth();
      if (depth < previousDepth) ordered = false;
      previousDepth = depth;
    }
    if (!ordered) {
      std::stable_sort(bodies.begin(), bodies.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
        return a->HierarchyDepth() < b->HierarchyDepth();
      });
      impl_->steppingStale = true;
    }
  }
  RefreshStepping();
  const std::vector<Rigidbody2D*>& bodies = impl_->stepping;
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->WriteToTransform();
}

void PhysicsWorld::DeliverContacts(Scene& scene) { impl_->ledger.Deliver(scene); }

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const { return impl_->ledger.IsTouching(a, b); }

void PhysicsWorld::LayersChanged(int layerA, int layerB) {
  for (PhysicsWorld* world : LiveWorlds()) {
    std::vector<Collider*> sideA;
    std::vector<Collider*> sideB;
    int proxiesA = 0;
    int proxiesB = 0;
    for (Collider* collider : world->impl_->colliders) {
      const int layer = collider->gameObject().layer;
      if (layer == layerA) {
        sideA.push_back(collider);
        proxiesA += collider->ProxyCount();
      } else if (layer == layerB) {
        sideB.push_back(collider);
        proxiesB += collider->ProxyCount();
      }
    }
    // Every contact between the layers is on a collider of either side, so one side
    // is enough: the one with fewer proxies (a long road has one per edge, and each
    // touched proxy is looked up again in the next step).
    for (Collider* collider : layerA == layerB || proxiesA <= proxiesB ? sideA : sideB) collider->Refilter();
    for (Collider* collider : sideA) collider->WakeBody();
    for (Collider* collider : sideB) collider->WakeBody();
  }
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask,
                                                      bool includeTriggers) const {
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) return found;
  b2CircleShape circle;
  circle.m_radius = radius;
  const b2Transform circlePose(b2Vec2(center.x, center.y), b2Rot(0.0f));
  b2AABB circleBox;
  circle.ComputeAABB(&circleBox, circlePose, 0);

  class Query final : public b2QueryCallback {
   public:
    Query(const b2CircleShape& shape, const b2Transform& pose, const b2AABB& box, std::uint32_t mask, bool triggers,
          std::vector<Collider*>& out)
        : shape_(shape), pose_(pose), box_(box), mask_(mask), triggers_(triggers), out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
      Collider* collider = ColliderOf(fixture);
      if (!collider || (fixture->IsSensor() && !triggers_) || !InMask(*collider, mask_)) return true;
      const b2Shape* shape = fixture->GetShape();
      const b2Transform& bodyPose = fixture->GetBody()->GetTransform();
      for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB childBox;
        shape->ComputeAABB(&childBox, bodyPose, child);
        if (!b2TestOverlap(childBox, box_)) continue;
        if (b2TestOverlap(&shape_, 0, shape, child, pose_, bodyPose)) {
          out_.push_back(collider);
          break;
        }
      }
      return true;
    }

   private:
    const b2CircleShape& shape_;
    const b2Transform& pose_;
    const b2AABB& box_;
    std::uint32_t mask_;
    bool triggers_;
    std::vector<Collider*>& out_;
  } query(circle, circlePose, circleBox, layerMask, includeTriggers, found);
  impl_->world.QueryAABB(&query, circleBox);

  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                  std::uint32_t layerMask, bool includeTriggers) const {
  const float length = direction.Length();
  if (!(length > 0.0f) || !(distance > 0.0f)) return std::nullopt;
  const Vec2 unit = direction / length;
  const b2Vec2 from(origin.x, origin.y);
  const b2Vec2 to(origin.x + unit.x * distance, origin.y + unit.y * distance);

  class Nearest final : public b2RayCastCallback {
   public:
    Nearest(std::uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider* collider = ColliderOf(fixture);
      if (!collider || (fixture->IsSensor() && !triggers_) || !InMask(*collider, mask_)) return -1.0f;
      // Box2D reports in no particular order; clipping the ray to each hit keeps the nearest.
      if (fraction < fraction_) {
        fraction_ = fraction;
        hit_ = RaycastHit2D{collider, ToVec2(point), ToVec2(normal), 0.0f};
      }
      return fraction;
    }
    std::optional<RaycastHit2D> hit_;
    float fraction_ = 2.0f;

   private:
    std::uint32_t mask_;
    bool triggers_;
  } nearest(layerMask, includeTriggers);
  impl_->world.RayCast(&nearest, from, to);
  if (nearest.hit_) nearest.hit_->distance = nearest.fraction_ * distance;
  return nearest.hit_;
}
