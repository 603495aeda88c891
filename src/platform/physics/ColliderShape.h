#pragma once

#include <vector>

#include "common/Vec2.h"

// One piece of a collider's geometry in the collider object's local space (metres),
// before the collider's offset. Colliders describe themselves with these; the base
// class turns them into Box2D shapes on the body.
struct ColliderShape final {
  enum class Kind {
    Polygon,  // points: the outline in either winding; concave outlines are split
    Circle,   // center and radius
    Chain,    // points: an open chain of edges, left to right, solid from above
  };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;
  Vec2 center;
  float radius = 0.0f;
};
