/*
 * Measures the limb once, then each late update asks the two-bone solver where the bones should
 * point and turns both by the clamped weight. The rest angles measured with the lengths convert
 * between the direction a bone points and its own rotation.
 */
#include "platform/animation/LimbSolver2D.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/animation/TwoBoneIK.h"

namespace {
float DirectionDegrees(Vec2 v) { return Angles::RadToDeg(std::atan2(v.y, v.x)); }
// The shortest turn from a to b, in (-180, 180].
float DeltaAngle(float a, float b) {
  float delta = std::fmod(b - a, 360.0f);
  // From 350 to 10, fmod leaves -340, and adding 360 gives the short turn of 20.
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}
}  // namespace

void LimbSolver2D::Measure() {
  measured_ = true;
  const Vec2 root = upper->transform().position();
  const Vec2 middle = lower->transform().position();
  const Vec2 end = effector->transform().position();
  upperLength_ = (middle - root).Length();
  lowerLength_ = (end - middle).Length();
  // A bone pointing at 90 while rotated by 30 rests at 60, so a wanted direction of 100 later
  // means rotation 40.
  upperRest_ = DirectionDegrees(middle - root) - upper->transform().rotation();
  lowerRest_ = DirectionDegrees(end - middle) - lower->transform().rotation();
}

void LimbSolver2D::LateUpdate() {
  if (!upper || !lower || !effector || !target) return;
  if (!measured_) Measure();
  const float w = std::clamp(weight, 0.0f, 1.0f);
  if (w <= 0.0f) return;
  const TwoBoneIK::Solution solution = TwoBoneIK::Solve(upper->transform().position(), upperLength_, lowerLength_,
                                                        target->transform().position(), bendPositive);
  Transform& upperBone = upper->transform();
  const float upperNow = upperBone.rotation();
  upperBone.SetRotation(upperNow + DeltaAngle(upperNow, solution.upperDirection - upperRest_) * w);
  Transform& lowerBone = lower->transform();
  // Read only now because the lower bone is a child of the upper one, which has just turned.
  const float lowerNow = lowerBone.rotation();
  lowerBone.SetRotation(lowerNow + DeltaAngle(lowerNow, solution.lowerDirection - lowerRest_) * w);
}
