#pragma once

#include <vector>

#include "platform/physics/Collider.h"

// An open line of edges, such as a road: one collider however many edges it has,
// so a wheel rolling along it hears one enter and one exit. The points run left to
// right in the object's local space and the chain is solid from above (from the
// left of the direction of travel); it has no inside, and a body coming from below
// passes through. Points closer than 1 cm to the previous one are dropped.
class ChainCollider2D final : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> leftToRight);

 protected:
  std::vector<ColliderShape> Shapes() const override;

 private:
  std::vector<Vec2> points_;
};
