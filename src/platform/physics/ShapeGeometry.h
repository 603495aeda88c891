#pragma once

#include <cstddef>
#include <vector>

#include "common/Vec2.h"

// Plane geometry for turning scene outlines into shapes Box2D accepts. Box2D
// asserts (and Debian's build aborts) on degenerate shapes, so everything a collider
// hands it goes through these first.
namespace ShapeGeometry {

// Positive for a counter-clockwise outline.
float SignedArea(const std::vector<Vec2>& outline);

// Drops every point closer than minDistance to the last one kept; for a closed
// outline also a last point that comes back too close to the first.
std::vector<Vec2> WithoutNearDuplicates(const std::vector<Vec2>& points, float minDistance, bool closed);

// Convex pieces of at most maxCorners corners that together cover a simple outline
// (either winding): the outline itself when it is convex and small enough, else
// triangles cut off as ears. Pieces with less than minArea are left out. Empty when
// nothing solid is left.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> outline, std::size_t maxCorners, float minArea);

}  // namespace ShapeGeometry
