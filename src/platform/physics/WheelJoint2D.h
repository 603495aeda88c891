#pragma once

#include "common/Vec2.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/JointMotor2D.h"

// The spring of a wheel joint.
struct JointSuspension2D final {
  // Hertz; 0 or less makes the axle rigid.
  float frequency = 2.0f;
  // 0 bounces forever, 1 settles without overshoot.
  float dampingRatio = 0.7f;
};

// A wheel on a car body: the connected body (the wheel) turns freely about the
// anchor and slides along the axis on a spring. The joint sits on the car body.
//
// The motor turns the wheel relative to the body; a negative speed drives the car
// forward (+x). Writing the motor's values also switches the motor on, and game code
// relies on that; switching it off lets the wheel coast.
class WheelJoint2D final : public Joint2D {
 public:
  // The suspension's direction in the own object's local space, (0, 1) unless set.
  Vec2 axis() const { return axis_; }
  void SetAxis(Vec2 localDirection);

  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);

  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(JointSuspension2D suspension);

  // The wheel's turning speed relative to the body, degrees per second (0 until made).
  float jointSpeed() const;
  // How far the wheel sits out along the axis from where it was made, metres.
  float jointTranslation() const;

 protected:
  NativeJoint Make(const Frame& frame) override;
  void BeforeStep() override;

 private:
  void ApplyMotor();
  void ApplySpring();

  Vec2 axis_{0.0f, 1.0f};
  JointMotor2D motor_;
  bool useMotor_ = false;
  JointSuspension2D suspension_;
  // The masses the spring was tuned for: it is tuned again when they change.
  float springMassA_ = -1.0f;
  float springMassB_ = -1.0f;
};
