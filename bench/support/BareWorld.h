#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"

// A copy of the game's physics world in plain Box2D: every body (type, pose,
// velocities, damping, sleep state, mass), fixture (shape, material, sensor) and
// joint (hinges and wheels with their limits and motors), stepped with Box2D alone.
// The game filters contacts itself (32 layers and pairs told to ignore each other).
// The copy filters as a plain Box2D program would: each fixture's layer as its
// category bit and the layer matrix as its mask (the race uses layers 0-15), and
// the few pairs the game also keeps apart (ragdolls and the car) in a table, found
// by asking the game about every pair once while the copy is built. Its steps run
// no game code.
class BareWorld final {
 public:
  explicit BareWorld(const PhysicsWorld& game) : world_(game.ExportNative().Get<b2World>()->GetGravity()) {
    const b2World& source = *game.ExportNative().Get<b2World>();
    world_.SetAllowSleeping(source.GetAllowSleeping());
    world_.SetWarmStarting(source.GetWarmStarting());
    world_.SetContinuousPhysics(source.GetContinuousPhysics());
    world_.SetSubStepping(source.GetSubStepping());
    std::vector<const b2Body*> bodies;
    for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
    // Box2D keeps its lists newest first: made oldest first, the copy's lists match.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) CopyBody(**it);
    std::vector<const b2Joint*> joints;
    for (const b2Joint* joint = source.GetJointList(); joint; joint = joint->GetNext()) joints.push_back(joint);
    for (auto it = joints.rbegin(); it != joints.rend(); ++it) CopyJoint(**it);
    BuildFilter(game);
    world_.SetContactFilter(&filter_);
  }

  void Step(float seconds, int velocityIterations, int positionIterations) {
    world_.Step(seconds, velocityIterations, positionIterations);
  }
  int bodyCount() const { return world_.GetBodyCount(); }
  int contactCount() const { return world_.GetContactCount(); }
  int awakeCount() const { return AwakeBodies(world_); }
  // Dynamic bodies still awake: a world whose bodies fall asleep steps cheaper.
  static int AwakeBodies(const b2World& world) {
    int awake = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
      if (body->IsAwake() && body->GetType() == b2_dynamicBody) ++awake;
    }
    return awake;
  }
  std::size_t pairsApart() const { return filter_.apart.size(); }
  float solverMilliseconds() const { return world_.GetProfile().step; }

 private:
  // Pairs the game keeps apart, by the copy's fixtures.
  class Filter final : public b2ContactFilter {
   public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      const b2Filter& fa = a->GetFilterData();
      const b2Filter& fb = b->GetFilterData();
      if ((fa.maskBits & fb.categoryBits) == 0 || (fa.categoryBits & fb.maskBits) == 0) return false;
      return apart.empty() || apart.find(Key(std::min(a, b), std::max(a, b))) == apart.end();
    }
    static std::uint64_t Key(const b2Fixture* low, const b2Fixture* high) {
      return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(low)) << 32) ^
             static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(high));
    }
    std::unordered_set<std::uint64_t> apart;
  };

  void CopyBody(const b2Body& from) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.allowSleep = from.IsSleepingAllowed();
    def.awake = from.IsAwake();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    def.gravityScale = from.GetGravityScale();
    b2Body* body = world_.CreateBody(&def);
    bodies_[&from] = body;
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* fixture = from.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      fixtures.push_back(fixture);
    }
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
      const b2Fixture& source = **it;
      b2FixtureDef fixture;
      fixture.shape = source.GetShape();  // Box2D copies the shape
      fixture.density = source.GetDensity();
      fixture.friction = source.GetFriction();
      fixture.restitution = source.GetRestitution();
      fixture.restitutionThreshold = source.GetRestitutionThreshold();
      fixture.isSensor = source.IsSensor();
      fixture.filter = LayerFilter(source);
      b2Fixture* made = body->CreateFixture(&fixture);
      fixtures_.push_back({&source, made});
    }
    if (from.GetType() == b2_dynamicBody) {
      b2MassData mass;
      from.GetMassData(&mass);
      body->SetMassData(&mass);
    }
    body->SetAwake(from.IsAwake());
  }

  static b2Filter LayerFilter(const b2Fixture& fixture) {
    b2Filter filter;
    const auto* collider = reinterpret_cast<const Collider*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
    const int layer = collider ? collider->gameObject().layer : 0;
    if (layer < 0 || layer >= 16) {
      fitsBits_ = false;
      return filter;
    }
    filter.categoryBits = static_cast<std::uint16_t>(1u << static_cast<unsigned>(layer));
    filter.maskBits = 0;
    for (int other = 0; other < 16; ++other) {
      if (!Physics2D::GetIgnoreLayerCollision(layer, other)) {
        filter.maskBits = static_cast<std::uint16_t>(filter.maskBits | (1u << static_cast<unsigned>(other)));
      }
    }
    return filter;
  }

 public:
  // False if some layer did not fit Box2D's 16 category bits (the copy then
  // filters wrongly and its figures mean nothing).
  static bool FitsBits() { return fitsBits_; }

 private:
  void CopyJoint(const b2Joint& from) {
    // Box2D's getters are not const; the game's world is only read.
    b2Joint& source = const_cast<b2Joint&>(from);
    b2Body* a = bodies_.at(source.GetBodyA());
    b2Body* b = bodies_.at(source.GetBodyB());
    if (from.GetType() == e_revoluteJoint) {
      const auto& joint = static_cast<const b2RevoluteJoint&>(from);
      b2RevoluteJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.collideConnected = joint.GetCollideConnected();
      def.localAnchorA = joint.GetLocalAnchorA();
      def.localAnchorB = joint.GetLocalAnchorB();
      def.referenceAngle = joint.GetReferenceAngle();
      def.enableLimit = joint.IsLimitEnabled();
      def.lowerAngle = joint.GetLowerLimit();
      def.upperAngle = joint.GetUpperLimit();
      def.enableMotor = joint.IsMotorEnabled();
      def.motorSpeed = joint.GetMotorSpeed();
      def.maxMotorTorque = joint.GetMaxMotorTorque();
      world_.CreateJoint(&def);
    } else if (from.GetType() == e_wheelJoint) {
      const auto& joint = static_cast<const b2WheelJoint&>(from);
      b2WheelJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.collideConnected = joint.GetCollideConnected();
      def.localAnchorA = joint.GetLocalAnchorA();
      def.localAnchorB = joint.GetLocalAnchorB();
      def.localAxisA = joint.GetLocalAxisA();
      def.enableLimit = joint.IsLimitEnabled();
      def.lowerTranslation = joint.GetLowerLimit();
      def.upperTranslation = joint.GetUpperLimit();
      def.enableMotor = joint.IsMotorEnabled();
      def.motorSpeed = joint.GetMotorSpeed();
      def.maxMotorTorque = joint.GetMaxMotorTorque();
      def.stiffness = joint.GetStiffness();
      def.damping = joint.GetDamping();
      world_.CreateJoint(&def);
    }
  }

  // Every pair of fixtures on different bodies, at least one of them able to move,
  // that the game keeps apart.
  void BuildFilter(const PhysicsWorld& game) {
    for (std::size_t i = 0; i < fixtures_.size(); ++i) {
      for (std::size_t j = i + 1; j < fixtures_.size(); ++j) {
        const b2Fixture* a = fixtures_[i].source;
        const b2Fixture* b = fixtures_[j].source;
        if (a->GetBody() == b->GetBody()) continue;
        if (a->GetBody()->GetType() == b2_staticBody && b->GetBody()->GetType() == b2_staticBody) continue;
        b2Fixture* x = fixtures_[i].copy;
        b2Fixture* y = fixtures_[j].copy;
        const b2Filter& fx = x->GetFilterData();
        const b2Filter& fy = y->GetFilterData();
        if ((fx.maskBits & fy.categoryBits) == 0 || (fx.categoryBits & fy.maskBits) == 0) continue;
        if (game.WouldCollide(NativeFixture::Wrap(const_cast<b2Fixture*>(a)),
                              NativeFixture::Wrap(const_cast<b2Fixture*>(b)))) {
          continue;
        }
        filter_.apart.insert(Filter::Key(std::min(x, y), std::max(x, y)));
      }
    }
  }

  struct FixturePair {
    const b2Fixture* source;
    b2Fixture* copy;
  };

  static inline bool fitsBits_ = true;
  b2World world_;
  Filter filter_;
  std::unordered_map<const b2Body*, b2Body*> bodies_;
  std::vector<FixturePair> fixtures_;
};
