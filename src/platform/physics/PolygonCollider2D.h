#pragma once

#include <vector>

#include "platform/physics/Collider.h"

// A simple polygon (no self-crossings) in the object's local space, in either
// winding. Box2D only knows convex shapes of up to 8 corners, so a concave or larger
// outline is cut into triangles that together cover exactly the outline.
class PolygonCollider2D final : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> outline);

 protected:
  std::vector<ColliderShape> Shapes() const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};
