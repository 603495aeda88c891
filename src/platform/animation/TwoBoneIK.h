#pragma once

#include "common/Vec2.h"

// The two-bone inverse kinematics of a limb (thigh and shin, upper arm and
// forearm): where the two bones must point so that the end of the second one
// reaches a target, bending at the middle joint to one side.
class TwoBoneIK final {
 public:
  struct Solution {
    float upperDirection = 0.0f;  // world degrees of the root-to-middle direction
    float lowerDirection = 0.0f;  // world degrees of the middle-to-end direction
    bool reached = false;         // false when the target was out of reach (the limb points at it)
  };

  // bendPositive bends the middle joint to the counter-clockwise side of the
  // root-to-target line.
  static Solution Solve(Vec2 root, float upperLength, float lowerLength, Vec2 target, bool bendPositive);
};
