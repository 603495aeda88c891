#pragma once

// The motor of a wheel or hinge joint.
struct JointMotor2D final {
  // Target turning speed, degrees per second, counter-clockwise positive: of the
  // wheel relative to the car body on a wheel joint (a negative speed turns it
  // clockwise and rolls the car forward, +x), of the own body relative to the
  // connected one on a hinge.
  float motorSpeed = 0.0f;
  // The most torque the motor may apply to reach that speed, newton metres.
  float maxMotorTorque = 10000.0f;
};
