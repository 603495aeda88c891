#pragma once

#include <cstdint>
#include <vector>

#include "common/Color.h"
#include "common/Vec2.h"

// Triangles in screen pixels, collected for one geometry call of the renderer.
// Everything is cut to the screen plus a margin on the way in: the software
// rasteriser works in fixed point, and a road point kilometres off screen would
// overflow it.
class ShapeBatch final {
 public:
  struct Vertex {
    Vec2 position;  // pixels, y down
    Color color;
  };

  ShapeBatch(int width, int height);

  // Any simple outline in either winding (concave ones are cut into triangles).
  void Polygon(const std::vector<Vec2>& outline, Color color);
  // Colours per corner, for gradients; the outline must be convex.
  void ConvexGradient(const std::vector<Vertex>& outline);
  void Circle(Vec2 center, float radius, Color color);
  // A strip of that width along the points.
  void Line(const std::vector<Vec2>& points, float width, Color color);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  bool empty() const { return indices_.empty(); }
  void Clear();

 private:
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

  float minX_, minY_, maxX_, maxY_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};
