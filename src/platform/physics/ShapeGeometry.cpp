#include "platform/physics/ShapeGeometry.h"

#include <algorithm>

namespace ShapeGeometry {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool IsConvexCcw(const std::vector<Vec2>& outline) {
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]) <= 0.0f) return false;
  }
  return true;
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

float SignedArea(const std::vector<Vec2>& outline) {
  float twice = 0.0f;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5f * twice;
}

std::vector<Vec2> WithoutNearDuplicates(const std::vector<Vec2>& points, float minDistance, bool closed) {
  std::vector<Vec2> kept;
  kept.reserve(points.size());
  for (const Vec2 point : points) {
    if (!kept.empty() && (point - kept.back()).Length() < minDistance) continue;
    kept.push_back(point);
  }
  if (closed) {
    while (kept.size() > 1 && (kept.back() - kept.front()).Length() < minDistance) kept.pop_back();
  }
  return kept;
}

std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> outline, std::size_t maxCorners, float minArea) {
  std::vector<std::vector<Vec2>> pieces;
  if (outline.size() < 3) return pieces;
  if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  if (outline.size() <= maxCorners && IsConvexCcw(outline)) {
    if (SignedArea(outline) >= minArea) pieces.push_back(std::move(outline));
    return pieces;
  }

  // Ear clipping: a convex corner whose triangle holds no other corner can be cut
  // off without leaving the outline. Each pass cuts one ear or drops one straight
  // corner, so n corners take at most n passes; an outline that crosses itself can
  // run out of ears, and what is left of it is given up.
  std::vector<Vec2> ring = std::move(outline);
  while (ring.size() >= 3) {
    const std::size_t n = ring.size();
    bool cut = false;
    for (std::size_t i = 0; i < n && !cut; ++i) {
      const Vec2 a = ring[(i + n - 1) % n];
      const Vec2 b = ring[i];
      const Vec2 c = ring[(i + 1) % n];
      const float turn = Cross(a, b, c);
      if (turn == 0.0f) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        cut = true;
        break;
      }
      if (turn < 0.0f) continue;
      bool blocked = false;
      for (std::size_t j = 0; j < n && !blocked; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        blocked = InTriangle(ring[j], a, b, c);
      }
      if (blocked) continue;
      if (0.5f * turn >= minArea) pieces.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) break;
  }
  return pieces;
}

}  // namespace ShapeGeometry
