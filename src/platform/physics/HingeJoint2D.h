#pragma once

#include "platform/physics/Joint2D.h"
#include "platform/physics/JointMotor2D.h"

// The allowed turn of a hinge: degrees of the own body's rotation relative to the
// connected body's (a ragdoll's forearm relative to its upper arm), counter-clockwise
// positive, counted from where they stood when the joint was first made.
struct JointAngleLimits2D final {
  float min = -180.0f;
  float max = 180.0f;
};

// A pin joint: the two bodies share the anchor point and turn freely about it,
// within limits when they are used, driven when the motor is (writing the motor's
// values switches it on, as on the wheel joint). The motor turns the own body
// relative to the connected one.
class HingeJoint2D final : public Joint2D {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  // min above max is a data error: logged, the two are swapped.
  void SetLimits(JointAngleLimits2D limits);

  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);

  // The own body's angle relative to the connected body's, degrees (0 until made).
  float jointAngle() const;
  float jointSpeed() const;  // degrees per second

 protected:
  NativeJoint Make(const Frame& frame) override;

 private:
  JointAngleLimits2D limits_;
  bool useLimits_ = false;
  JointMotor2D motor_;
  bool useMotor_ = false;
};
