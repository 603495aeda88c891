/*
 * Builds a Box2D wheel joint from the axis, motor and suspension settings and keeps it in step
 * with them. The settings live in fields, so setters also work before the joint exists: Make reads
 * the fields, and later ApplyMotor and ApplySpring push them to the live joint, while a new axis
 * goes through Remake. BeforeStep watches the two bodies' masses, because the spring's constants
 * depend on them.
 */
#include "platform/physics/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "common/Log.h"
#include "platform/scene/GameObject.h"

namespace {

struct Spring {
  float stiffness = 0.0f;
  float damping = 0.0f;
  bool rigid = false;
};

// b2LinearStiffness works from the pair's combined mass, so the bodies must have
// their shapes, and the spring is tuned again whenever either mass changes.
Spring SpringFor(const JointSuspension2D& suspension, const b2Body* bodyA, const b2Body* bodyB) {
  Spring spring;
  // Negated so that a NaN frequency also ends up rigid rather than reaching the formula.
  if (!(suspension.frequency > 0.0f)) {
    spring.rigid = true;
    return spring;
  }
  // For bodies of 4 kg and 1 kg the combined mass is 4 * 1 / (4 + 1) = 0.8 kg; at 2 Hz and a ratio
  // of 0.7 that gives a stiffness of about 126 and a damping of about 14.
  b2LinearStiffness(spring.stiffness, spring.damping, suspension.frequency, suspension.dampingRatio, bodyA, bodyB);
  return spring;
}

}  // namespace

void WheelJoint2D::SetAxis(Vec2 localDirection) {
  if (!(localDirection.Length() > 0.0f)) {
    Log::Warning(gameObject().name + ": a wheel joint's axis needs a direction; keeping the old one");
    return;
  }
  axis_ = localDirection;
  // Box2D has no setter for a wheel joint's axis, so the change needs a new joint.
  Remake();
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
  if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
    Log::Warning(gameObject().name + ": wheel joint motor values must be finite; ignored");
    return;
  }
  if (motor.maxMotorTorque < 0.0f) motor.maxMotorTorque = 0.0f;
  motor_ = motor;
  useMotor_ = true;
  ApplyMotor();
}

void WheelJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  ApplyMotor();
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
  suspension_ = suspension;
  // No body has a negative mass, so this marks the spring as untuned until Make or ApplySpring
  // records real masses.
  springMassA_ = -1.0f;
  ApplySpring();
}

float WheelJoint2D::jointSpeed() const {
  if (!native()) return 0.0f;
  return Angles::RadToDeg(native().Get<b2WheelJoint>()->GetJointAngularSpeed());
}

float WheelJoint2D::jointTranslation() const {
  return native() ? native().Get<b2WheelJoint>()->GetJointTranslation() : 0.0f;
}

NativeJoint WheelJoint2D::Make(const Frame& frame) {
  b2WheelJointDef def;
  def.bodyA = frame.bodyA.Get<b2Body>();
  def.bodyB = frame.bodyB.Get<b2Body>();
  def.localAnchorA.Set(frame.localAnchorA.x, frame.localAnchorA.y);
  def.localAnchorB.Set(frame.localAnchorB.x, frame.localAnchorB.y);
  // Box2D uses the axis as given; it must be unit length.
  const Vec2 axis = axis_ / axis_.Length();
  def.localAxisA.Set(axis.x, axis.y);
  def.collideConnected = frame.collideConnected;
  def.enableMotor = useMotor_;
  def.motorSpeed = Angles::DegToRad(motor_.motorSpeed);
  def.maxMotorTorque = motor_.maxMotorTorque;
  const Spring spring = SpringFor(suspension_, def.bodyA, def.bodyB);
  def.stiffness = spring.stiffness;
  def.damping = spring.damping;
  // The definition's limits default to 0 and 0, so switching them on pins the slide.
  def.enableLimit = spring.rigid;
  springMassA_ = def.bodyA->GetMass();
  springMassB_ = def.bodyB->GetMass();
  // Cast to the base first: the address must be that of the Joint2D part, since the integer
  // carries no type to adjust it by.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<Joint2D*>(this));
  return NativeJoint::Wrap(frame.world.Get<b2World>()->CreateJoint(&def));
}

void WheelJoint2D::BeforeStep() {
  b2WheelJoint* joint = native().Get<b2WheelJoint>();
  // Exact comparison is right here: the stored values are plain copies of what GetMass returned.
  if (joint->GetBodyA()->GetMass() != springMassA_ || joint->GetBodyB()->GetMass() != springMassB_) ApplySpring();
}

void WheelJoint2D::ApplyMotor() {
  if (!native()) return;
  b2WheelJoint* joint = native().Get<b2WheelJoint>();
  joint->EnableMotor(useMotor_);
  joint->SetMotorSpeed(Angles::DegToRad(motor_.motorSpeed));
  joint->SetMaxMotorTorque(motor_.maxMotorTorque);
}

void WheelJoint2D::ApplySpring() {
  if (!native()) return;
  b2WheelJoint* joint = native().Get<b2WheelJoint>();
  const Spring spring = SpringFor(suspension_, joint->GetBodyA(), joint->GetBodyB());
  joint->SetStiffness(spring.stiffness);
  joint->SetDamping(spring.damping);
  // A rigid axle holds the wheel where it was made.
  joint->SetLimits(0.0f, 0.0f);
  joint->EnableLimit(spring.rigid);
  springMassA_ = joint->GetBodyA()->GetMass();
  springMassB_ = joint->GetBodyB()->GetMass();
  // A sleeping pair would not react to the new spring until something else woke it.
  joint->GetBodyA()->SetAwake(true);
  joint->GetBodyB()->SetAwake(true);
}
