/*
 * Reduces polygons, circles and lines to one indexed triangle list in screen pixels. The shapes
 * all end in Triangle, which drops what is off screen, clips the rest, widens opaque pieces and
 * appends them as a fan. Vertices and indices pile up in call order until Clear, so later shapes
 * lie over earlier ones.
 */
#include "platform/render/ShapeBatch.h"

#include <algorithm>
#include <cmath>

namespace {

// Cut edges fall this many pixels outside the picture, where neither they nor the later growth can
// be seen.
constexpr float kMargin = 64.0f;
constexpr float kSeamGrowth = 0.5f;  // pixels

// Colour is blended along with position, so a gradient runs on unchanged up to a cut edge.
ShapeBatch::Vertex Lerp(const ShapeBatch::Vertex& a, const ShapeBatch::Vertex& b, float t) {
  return {a.position + (b.position - a.position) * t,
          Color{a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t}};
}

// One Sutherland-Hodgman pass against the half plane where sign * (axis value - edge) <= 0.
std::vector<ShapeBatch::Vertex> ClipAgainst(const std::vector<ShapeBatch::Vertex>& in, bool xAxis, float edge,
                                            float sign) {
  std::vector<ShapeBatch::Vertex> out;
  if (in.empty()) return out;
  const auto inside = [&](const ShapeBatch::Vertex& v) {
    // Sign -1 keeps values at or above the edge, +1 those at or below. With edge -64 and sign -1,
    // x = -100 gives 36 and is outside.
    return sign * ((xAxis ? v.position.x : v.position.y) - edge) <= 0.0f;
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto& a = in[i];
    const auto& b = in[(i + 1) % in.size()];
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) out.push_back(a);
    // One end is inside and the other outside, so bv - av cannot be zero. From x = -100 to -28
    // with edge -64, t is 36 / 72 = 0.5.
    if (aIn != bIn) {
      const float av = xAxis ? a.position.x : a.position.y;
      const float bv = xAxis ? b.position.x : b.position.y;
      out.push_back(Lerp(a, b, (edge - av) / (bv - av)));
    }
  }
  return out;
}

// Shoelace formula: positive when the ring turns the way Cross counts as positive. Summed in
// double because large products nearly cancel.
float SignedArea(const std::vector<Vec2>& points) {
  double area = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c in positive winding. Points on an edge or corner count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

ShapeBatch::ShapeBatch(int width, int height)
    : minX_(-kMargin), minY_(-kMargin), maxX_(width + kMargin), maxY_(height + kMargin) {}

void ShapeBatch::Clear() {
  vertices_.clear();
  indices_.clear();
}

void ShapeBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  // NaN fails every comparison, so it would slip through the bounds test below.
  if (!Finite(a.position) || !Finite(b.position) || !Finite(c.position)) return;
  const float loX = std::min({a.position.x, b.position.x, c.position.x});
  const float hiX = std::max({a.position.x, b.position.x, c.position.x});
  const float loY = std::min({a.position.y, b.position.y, c.position.y});
  const float hiY = std::max({a.position.y, b.position.y, c.position.y});
  // Rejects only triangles wholly beyond one side. One that passes diagonally outside a corner
  // gets through and is emptied by the clipping.
  if (hiX < minX_ || loX > maxX_ || hiY < minY_ || loY > maxY_) return;
  std::vector<Vertex> poly{a, b, c};
  if (loX < minX_ || hiX > maxX_ || loY < minY_ || hiY > maxY_) {
    // Each pass feeds the next and can add one corner, so up to seven may result; the piece stays
    // convex, which the fan below needs.
    poly = ClipAgainst(poly, true, minX_, -1.0f);
    poly = ClipAgainst(poly, true, maxX_, 1.0f);
    poly = ClipAgainst(poly, false, minY_, -1.0f);
    poly = ClipAgainst(poly, false, maxY_, 1.0f);
    if (poly.size() < 3) return;
  }
  // The software rasteriser leaves hairline gaps between triangles that share an
  // edge; growing opaque triangles by half a pixel closes them (translucent ones
  // would show the overlap as a darker seam, so they stay as they are).
  if (std::all_of(poly.begin(), poly.end(), [](const Vertex& v) { return v.color.a >= 1.0f; })) {
    Vec2 centre;
    for (const Vertex& v : poly) centre += v.position;
    centre = centre / static_cast<float>(poly.size());
    for (Vertex& v : poly) {
      const Vec2 out = v.position - centre;
      const float length = out.Length();
      // Corners within a pixel of the centre stay put, which also avoids dividing by a zero
      // length.
      if (length > 1.0f) v.position += out / length * kSeamGrowth;
    }
  }
  // Indices are absolute, so the start is taken before the insert. Five corners give (0,1,2),
  // (0,2,3), (0,3,4), each plus `first`.
  const int first = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), poly.begin(), poly.end());
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i);
    indices_.push_back(first + i + 1);
  }
}

// Fans out from corner 0, which would spill outside a concave outline. Fewer than three corners
// draw nothing.
void ShapeBatch::ConvexGradient(const std::vector<Vertex>& outline) {
  for (std::size_t i = 1; i + 1 < outline.size(); ++i) Triangle(outline[0], outline[i], outline[i + 1]);
}

void ShapeBatch::Polygon(const std::vector<Vec2>& outline, Color color) {
  if (outline.size() < 3 || color.a <= 0.0f) return;
  // Ear clipping on a counter-clockwise copy (in y-down pixels the sign flips, which
  // only changes which way we walk).
  std::vector<Vec2> ring = outline;
  // After this a positive Cross means a convex corner, which the ear test relies on.
  if (SignedArea(ring) < 0.0f) std::reverse(ring.begin(), ring.end());
  // Indices into `ring` of the corners not yet cut off.
  std::vector<int> left(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) left[i] = static_cast<int>(i);
  // An upper bound only: each round removes a corner or leaves the loop, so five corners need two
  // rounds of the 25 allowed.
  int guard = static_cast<int>(ring.size()) * static_cast<int>(ring.size());
  while (left.size() > 3 && guard-- > 0) {
    bool clipped = false;
    const int n = static_cast<int>(left.size());
    for (int i = 0; i < n; ++i) {
      const Vec2 a = ring[static_cast<std::size_t>(left[static_cast<std::size_t>((i + n - 1) % n)])];
      const Vec2 b = ring[static_cast<std::size_t>(left[static_cast<std::size_t>(i)])];
      const Vec2 c = ring[static_cast<std::size_t>(left[static_cast<std::size_t>((i + 1) % n)])];
      // Reflex and straight corners cannot be ears.
      if (Cross(a, b, c) <= 0.0f) continue;
      bool ear = true;
      for (int j = 0; j < n && ear; ++j) {
        // The ear's own corners would count as inside and block it.
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (InTriangle(ring[static_cast<std::size_t>(left[static_cast<std::size_t>(j)])], a, b, c)) ear = false;
      }
      if (!ear) continue;
      Triangle({a, color}, {b, color}, {c, color});
      left.erase(left.begin() + i);
      clipped = true;
      // The erase has shifted the positions and changed the neighbours, so the scan starts over.
      break;
    }
    // A degenerate outline has no ear left: a fan still covers most of it.
    if (!clipped) break;
  }
  // With three corners left this emits the final triangle.
  for (std::size_t i = 1; i + 1 < left.size(); ++i) {
    Triangle({ring[static_cast<std::size_t>(left[0])], color}, {ring[static_cast<std::size_t>(left[i])], color},
             {ring[static_cast<std::size_t>(left[i + 1])], color});
  }
}

void ShapeBatch::Circle(Vec2 center, float radius, Color color) {
  // Written as a negation so that a NaN radius is refused too.
  if (!(radius > 0.0f) || color.a <= 0.0f) return;
  // More segments for larger circles, within limits: radius 10 gives 12, 50 gives 40, 100 gives
  // 64.
  const int segments = std::clamp(static_cast<int>(radius * 0.8f), 12, 64);
  std::vector<Vertex> ring;
  ring.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float angle = 2.0f * Angles::kPi * static_cast<float>(i) / static_cast<float>(segments);
    ring.push_back({center + Vec2{std::cos(angle), std::sin(angle)} * radius, color});
  }
  ConvexGradient(ring);
}

void ShapeBatch::Line(const std::vector<Vec2>& points, float width, Color color) {
  if (!(width > 0.0f) || color.a <= 0.0f) return;
  const float half = width * 0.5f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[i + 1];
    const Vec2 d = b - a;
    const float length = d.Length();
    // Repeated points have no direction to build a strip from.
    if (!(length > 0.0f)) continue;
    // Ends pushed out by half the width close the gaps at the joints.
    const Vec2 along = d / length * half;
    // `along` turned by a right angle. For width 4 from (0,0) to (10,0), along is (2,0) and across
    // (0,2), so the strip spans x -2 to 12 and y -2 to 2.
    const Vec2 across{-along.y, along.x};
    ConvexGradient({{a - along + across, color}, {b + along + across, color}, {b + along - across, color},
                    {a - along - across, color}});
  }
}
