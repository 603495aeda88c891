#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/FloatBits.h"
#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Inertia of a body with a mass but no shape that has an area (only a chain, or no
// collider at all): a solid disc of 0.5 m radius, so it still turns.
constexpr float kShapelessInertiaPerKilogram = 0.125f;

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void WarnNotFinite(const GameObject& object, const char* what) {
  Log::Warning(object.name + ": Rigidbody2D " + what + " is not a finite number; ignored");
}

}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() = default;

NativeBody Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  world_ = &PhysicsWorld::Of(scene());
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  const Transform::WorldPose pose = transform().worldPose();
  Vec2 position = pose.position;
  float rotation = pose.rotation;
  syncedStamp_ = pose.stamp;
  if (!Finite(position) || !std::isfinite(rotation)) {
    WarnNotFinite(gameObject(), "position or rotation");
    position = {};
    rotation = 0.0f;
    syncedStamp_ = 0;
  }
  def.position.Set(position.x, position.y);
  def.angle = Angles::DegToRad(rotation);
  def.linearVelocity.Set(initialVelocity_.x, initialVelocity_.y);
  def.angularVelocity = Angles::DegToRad(initialAngularVelocity_);
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = fixedRotation_;
  def.enabled = enableNotified && simulated_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = NativeBody::Wrap(world_->native().Get<b2World>()->CreateBody(&def));
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  massDirty_ = true;
  writtenStamp_ = 0;
  // Box2D holds the transform's pose, as after a step.
  stepping_ = true;
  world_->AddBody(*this);
  return body_;
}

void Rigidbody2D::Awake() {
  EnsureBody();
  // Colliders already in the world on a static body of their own, or on an
  // ancestor's body, belong to this body now (a Rigidbody2D added at run time).
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
    if (collider->InWorld() && collider->bodyOwner_ != this && collider->attachedRigidbody() == this) {
      collider->Rebuild();
    }
  }
}

void Rigidbody2D::OnEnable() { UpdateEnabled(); }
void Rigidbody2D::OnDisable() { UpdateEnabled(); }

void Rigidbody2D::OnDestroy() {
  if (!body_ || !world_) return;
  world_->RemoveBody(*this);
  // Also ends the contacts still touching, and the joints (their components hear it).
  world_->native().Get<b2World>()->DestroyBody(body_.Get<b2Body>());
  body_.Reset();
  world_ = nullptr;
}

void Rigidbody2D::OnNativeLost() {
  body_.Reset();
  world_ = nullptr;
}

void Rigidbody2D::UpdateEnabled() {
  // Taking a body out ends its contacts, so the other side hears the exits.
  if (!body_) return;
  b2Body* body = body_.Get<b2Body>();
  const bool simulating = Simulating();
  if (simulating == body->IsEnabled()) return;
  // While its object was switched off the steps did not move the body with its
  // transform; it comes back where the transform is now.
  if (simulating && !stepping_) SyncFromTransform();
  body->SetEnabled(simulating);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (!body_) return;
  body_.Get<b2Body>()->SetType(ToBox2D(type));
  massDirty_ = true;
  ApplyMassIfDirty();
}

void Rigidbody2D::SetMass(float kilograms) {
  if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
    Log::Warning(gameObject().name + ": Rigidbody2D mass must be above 0, not " + std::to_string(kilograms) +
                 "; keeping " + std::to_string(mass_));
    return;
  }
  mass_ = kilograms;
  massDirty_ = true;
  ApplyMassIfDirty();
}

void Rigidbody2D::ApplyMassIfDirty() {
  if (!massDirty_ || !body_) return;
  massDirty_ = false;
  b2Body* body = body_.Get<b2Body>();
  if (body->GetType() != b2_dynamicBody) return;

  // The mass goes to the solid shapes by area; to the triggers only when nothing is
  // solid, so a large trigger on a car does not move the car's centre of mass.
  float solidArea = 0.0f;
  float triggerArea = 0.0f;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2MassData unit;
    fixture->GetShape()->ComputeMass(&unit, 1.0f);
    (fixture->IsSensor() ? triggerArea : solidArea) += unit.mass;
  }
  const bool useTriggers = solidArea <= 0.0f;
  const float area = useTriggers ? triggerArea : solidArea;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    const bool counts = area > 0.0f && fixture->IsSensor() == useTriggers;
    fixture->SetDensity(counts ? mass_ / area : 0.0f);
  }
  body->ResetMassData();
  if (area <= 0.0f) {
    b2MassData shapeless;
    shapeless.mass = mass_;
    shapeless.center.SetZero();
    shapeless.I = mass_ * kShapelessInertiaPerKilogram;
    body->SetMassData(&shapeless);
  }
}

float Rigidbody2D::inertia() const {
  if (!body_) return 0.0f;
  const_cast<Rigidbody2D*>(this)->ApplyMassIfDirty();
  const b2Body* body = body_.Get<b2Body>();
  // Box2D gives it about the body's origin.
  return body->GetInertia() - body->GetMass() * body->GetLocalCenter().LengthSquared();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (!body_) return position();
  const_cast<Rigidbody2D*>(this)->ApplyMassIfDirty();
  const b2Vec2 local = body_.Get<b2Body>()->GetLocalCenter();
  return transform().position() + Rotate({local.x, local.y}, transform().rotation());
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) return WarnNotFinite(gameObject(), "gravity scale");
  gravityScale_ = scale;
  if (!body_) return;
  body_.Get<b2Body>()->SetGravityScale(scale);
  body_.Get<b2Body>()->SetAwake(true);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  if (!std::isfinite(damping)) return WarnNotFinite(gameObject(), "linear damping");
  linearDamping_ = damping;
  if (body_) body_.Get<b2Body>()->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  if (!std::isfinite(damping)) return WarnNotFinite(gameObject(), "angular damping");
  angularDamping_ = damping;
  if (body_) body_.Get<b2Body>()->SetAngularDamping(damping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!body_) return;
  // Box2D recomputes the mass from the densities here, which a shapeless body has not.
  body_.Get<b2Body>()->SetFixedRotation(fixed);
  massDirty_ = true;
  ApplyMassIfDirty();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  UpdateEnabled();
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return initialVelocity_;
  const b2Vec2 v = body_.Get<b2Body>()->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 metresPerSecond) {
  if (!Finite(metresPerSecond)) return WarnNotFinite(gameObject(), "velocity");
  if (!body_) {
    initialVelocity_ = metresPerSecond;
    return;
  }
  body_.Get<b2Body>()->SetLinearVelocity(b2Vec2(metresPerSecond.x, metresPerSecond.y));
}

float Rigidbody2D::angularVelocity() const {
  if (!body_) return initialAngularVelocity_;
  return Angles::RadToDeg(body_.Get<b2Body>()->GetAngularVelocity());
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return WarnNotFinite(gameObject(), "angular velocity");
  if (!body_) {
    initialAngularVelocity_ = degreesPerSecond;
    return;
  }
  body_.Get<b2Body>()->SetAngularVelocity(Angles::DegToRad(degreesPerSecond));
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
  if (!body_) return initialVelocity_;
  const b2Vec2 v = body_.Get<b2Body>()->GetLinearVelocityFromWorldPoint(b2Vec2(worldPoint.x, worldPoint.y));
  return {v.x, v.y};
}

Vec2 Rigidbody2D::position() const { return transform().position(); }
Vec2 Rigidbody2D::previousPosition() const { return stepping_ ? stepStartPosition_ : transform().position(); }
float Rigidbody2D::previousRotation() const { return stepping_ ? stepStartRotation_ : transform().rotation(); }
float Rigidbody2D::rotation() const { return transform().rotation(); }

bool Rigidbody2D::IsSleeping() const { return body_ && !body_.Get<b2Body>()->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_.Get<b2Body>()->SetAwake(true);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_) return;
  if (!Finite(force)) return WarnNotFinite(gameObject(), "force");
  b2Body* body = body_.Get<b2Body>();
  if (mode == ForceMode2D::Impulse) {
    ApplyMassIfDirty();
    body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!body_) return;
  if (!Finite(force) || !Finite(worldPoint)) return WarnNotFinite(gameObject(), "force");
  b2Body* body = body_.Get<b2Body>();
  const b2Vec2 f(force.x, force.y);
  const b2Vec2 p(worldPoint.x, worldPoint.y);
  if (mode == ForceMode2D::Impulse) {
    ApplyMassIfDirty();
    body->ApplyLinearImpulse(f, p, true);
  } else {
    body->ApplyForce(f, p, true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  if (!std::isfinite(torque)) return WarnNotFinite(gameObject(), "torque");
  b2Body* body = body_.Get<b2Body>();
  if (mode == ForceMode2D::Impulse) {
    ApplyMassIfDirty();
    body->ApplyAngularImpulse(torque, true);
  } else {
    body->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::SyncFromTransform() {
  if (!body_) return;
  const Transform::WorldPose pose = transform().worldPose();
  const Vec2 position = pose.position;
  const float rotation = pose.rotation;
  stepStartPosition_ = position;
  stepStartRotation_ = rotation;
  // An unchanged stamp is an unchanged pose: nothing to compare.
  if (pose.stamp == syncedStamp_) return;
  syncedStamp_ = pose.stamp;
  if (position == syncedPosition_ && rotation == syncedRotation_) return;
  // Box2D asserts on a pose that is not a number; the body stays where it was (and
  // the warning comes once, not every step).
  const bool wasFinite = Finite(syncedPosition_) && std::isfinite(syncedRotation_);
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  if (!Finite(position) || !std::isfinite(rotation)) {
    if (wasFinite) WarnNotFinite(gameObject(), "position or rotation");
    return;
  }
  b2Body* body = body_.Get<b2Body>();
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
  body->SetTransform(b2Vec2(position.x, position.y), Angles::DegToRad(rotation));
  body->SetAwake(true);
}

void Rigidbody2D::WriteToTransform() {
  if (!body_) return;
  const b2Body* body = body_.Get<b2Body>();
  if (body->GetType() == b2_staticBody || !body->IsEnabled()) return;
  const b2Vec2 p = body->GetPosition();
  const float angle = body->GetAngle();
  const std::uint32_t bits[3] = {FloatBits(p.x), FloatBits(p.y), FloatBits(angle)};
  // Writing the same pose into the same transform again would give the same local
  // values: a sleeping body costs nothing.
  if (bits[0] == writtenBits_[0] && bits[1] == writtenBits_[1] && bits[2] == writtenBits_[2] && writtenStamp_ != 0 &&
      writtenStamp_ == transform().poseStamp()) {
    return;
  }
  transform().SetPosition({p.x, p.y});
  transform().SetRotation(Angles::RadToDeg(angle));
  // What the transform reads back, not what was written: under a parent the two
  // differ by rounding, and a difference would count as a teleport.
  const Transform::WorldPose pose = transform().worldPose();
  syncedPosition_ = pose.position;
  syncedRotation_ = pose.rotation;
  syncedStamp_ = pose.stamp;
  writtenStamp_ = pose.stamp;
  std::copy(std::begin(bits), std::end(bits), std::begin(writtenBits_));
}

int Rigidbody2D::HierarchyDepth() const {
  int depth = 0;
  for (const Transform* t = transform().parent(); t; t = t->parent()) ++depth;
  return depth;
}
