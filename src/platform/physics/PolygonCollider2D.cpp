/*
 * Stores the outline unchecked and hands it on as one polygon shape, rebuilding after each change.
 */
#include "platform/physics/PolygonCollider2D.h"

void PolygonCollider2D::SetPoints(std::vector<Vec2> outline) {
  points_ = std::move(outline);
  Rebuild();
}

std::vector<ColliderShape> PolygonCollider2D::Shapes() const {
  ColliderShape polygon;
  polygon.kind = ColliderShape::Kind::Polygon;
  polygon.points = points_;
  return {polygon};
}
