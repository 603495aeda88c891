/*
 * Treats the limb as a triangle whose sides are the two bones and the clamped target distance. The
 * law of cosines gives the angle at the root, and the lower direction then follows from the middle
 * and end positions.
 */
#include "platform/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

TwoBoneIK::Solution TwoBoneIK::Solve(Vec2 root, float upperLength, float lowerLength, Vec2 target,
                                     bool bendPositive) {
  Solution solution;
  const Vec2 toTarget = target - root;
  const float distance = toTarget.Length();
  const float base = std::atan2(toTarget.y, toTarget.x);
  const float reach = upperLength + lowerLength;
  const float nearest = std::fabs(upperLength - lowerLength);
  // Judged on the distance before clamping: bones of 3 and 2 reach from 1 to 5.
  solution.reached = distance <= reach && distance >= nearest;
  if (upperLength <= 0.0f || lowerLength <= 0.0f) {
    solution.upperDirection = solution.lowerDirection = Angles::RadToDeg(base);
    return solution;
  }
  // Out of reach, the limb stretches (or folds) toward the target instead.
  const float d = std::clamp(distance, nearest + 1e-5f, reach - 1e-5f);
  // Lengths 3 and 4 at distance 5 give (9 + 25 - 16) / 30 = 0.6, about 53 degrees. The clamp keeps
  // rounding from pushing the value outside the domain of acos.
  const float cosRoot = std::clamp((upperLength * upperLength + d * d - lowerLength * lowerLength) /
                                       (2.0f * upperLength * d),
                                   -1.0f, 1.0f);
  const float rootAngle = std::acos(cosRoot);
  const float upper = base + (bendPositive ? rootAngle : -rootAngle);
  const Vec2 middle = root + Vec2(std::cos(upper), std::sin(upper)) * upperLength;
  const Vec2 end = root + Vec2(std::cos(base), std::sin(base)) * d;
  const Vec2 lower = end - middle;
  solution.upperDirection = Angles::RadToDeg(upper);
  solution.lowerDirection = Angles::RadToDeg(std::atan2(lower.y, lower.x));
  return solution;
}
