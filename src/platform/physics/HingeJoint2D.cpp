/*
 * Keeps a hinge's limits and motor in the component's own fields and mirrors them into a Box2D
 * revolute joint while one exists. The setters store first and then update the live joint, so
 * their changes need no Remake, and Make reads the same fields whenever a joint is built. Angles
 * and speeds are degrees here and radians in Box2D, converted at each crossing.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

#include "common/Log.h"
#include "platform/scene/GameObject.h"

void HingeJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  if (native()) native().Get<b2RevoluteJoint>()->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  if (!std::isfinite(limits.min) || !std::isfinite(limits.max)) {
    Log::Warning(gameObject().name + ": hinge joint limits must be finite; ignored");
    return;
  }
  if (limits.min > limits.max) {
    Log::Warning(gameObject().name + ": hinge joint limits run from " + std::to_string(limits.min) + " down to " +
                 std::to_string(limits.max) + "; swapping them");
    // Swapped before storing because Box2D asserts that the lower limit is not above the upper: 45
    // to -30 is kept as -30 to 45.
    std::swap(limits.min, limits.max);
  }
  limits_ = limits;
  if (native()) {
    native().Get<b2RevoluteJoint>()->SetLimits(Angles::DegToRad(limits.min), Angles::DegToRad(limits.max));
  }
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
    Log::Warning(gameObject().name + ": hinge joint motor values must be finite; ignored");
    return;
  }
  if (motor.maxMotorTorque < 0.0f) motor.maxMotorTorque = 0.0f;
  motor_ = motor;
  useMotor_ = true;
  if (!native()) return;
  b2RevoluteJoint* joint = native().Get<b2RevoluteJoint>();
  joint->EnableMotor(true);
  joint->SetMotorSpeed(Angles::DegToRad(motor.motorSpeed));
  joint->SetMaxMotorTorque(motor.maxMotorTorque);
}

void HingeJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (native()) native().Get<b2RevoluteJoint>()->EnableMotor(on);
}

float HingeJoint2D::jointAngle() const {
  return native() ? Angles::RadToDeg(native().Get<b2RevoluteJoint>()->GetJointAngle()) : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return native() ? Angles::RadToDeg(native().Get<b2RevoluteJoint>()->GetJointSpeed()) : 0.0f;
}

NativeJoint HingeJoint2D::Make(const Frame& frame) {
  // Box2D measures the angle of its body B relative to its body A; the hinge's angle
  // is its own body's relative to the connected one, so the own body is B.
  b2RevoluteJointDef def;
  def.bodyA = frame.bodyB.Get<b2Body>();
  def.bodyB = frame.bodyA.Get<b2Body>();
  def.localAnchorA.Set(frame.localAnchorB.x, frame.localAnchorB.y);
  def.localAnchorB.Set(frame.localAnchorA.x, frame.localAnchorA.y);
  // The frame's reference is connected minus own, and with the bodies swapped Box2D wants own
  // minus connected: own at 30 degrees and connected at 10 give -20 in the frame and 20 here, so
  // the joint angle starts at 0.
  def.referenceAngle = -frame.referenceAngleRadians;
  def.collideConnected = frame.collideConnected;
  def.enableLimit = useLimits_;
  def.lowerAngle = Angles::DegToRad(limits_.min);
  def.upperAngle = Angles::DegToRad(limits_.max);
  def.enableMotor = useMotor_;
  def.motorSpeed = Angles::DegToRad(motor_.motorSpeed);
  def.maxMotorTorque = motor_.maxMotorTorque;
  // Cast to the base before the address is stored, so whoever reads it back must cast to Joint2D*.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<Joint2D*>(this));
  return NativeJoint::Wrap(frame.world.Get<b2World>()->CreateJoint(&def));
}
