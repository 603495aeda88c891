#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Color.h"
#include "common/Vec2.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapeBatch.h"
#include "platform/render/ShapeBatchDrawer.h"
#include "platform/text/FontSet.h"

// What the debug view paints with, in pixels (y down): shapes go into the shared
// ShapeBatch (which cuts them to the image) and reach the renderer in one call;
// text and hairlines are drawn another way, so they flush the batch first and the
// order of drawing is kept.
class DebugPainter final {
 public:
  DebugPainter(NativeRenderer renderer, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // A colour as the debug view draws it: channels cut to 0..1, a channel that is
  // not a number drawn as 0, the alpha times `opacity`.
  static Color Drawable(const Color& color, float opacity = 1.0f);
  // Light enough that dark text reads on it.
  static bool IsLight(const Color& color);

  void Convex(const std::vector<Vec2>& points, Color color);
  // A simple outline, concave or not.
  void Polygon(const std::vector<Vec2>& outline, Color color);
  // Square ends, so that the segments of a polyline close their joints.
  void Segment(Vec2 a, Vec2 b, float lineWidth, Color color);
  void Polyline(const std::vector<Vec2>& points, float lineWidth, Color color, bool closed);
  void Rect(float x0, float y0, float x1, float y1, Color color);
  // A vertical gradient from `top` to `bottom`.
  void Rect(float x0, float y0, float x1, float y1, Color top, Color bottom);
  // A one-pixel line between pixel centres.
  void Hairline(int x0, int y0, int x1, int y1, Color color);
  // Glyph coverage drawn in a colour with its top-left corner at (x, y).
  void Mask(const FontSet::Mask& mask, int x, int y, Color color);
  // Text centred on a point, on a backing that keeps it readable over anything.
  // Returns the top of the backing, or nothing when no text was drawn.
  std::optional<int> Label(FontSet* fonts, const std::string& text, int pixelSize, double cx, double cy, Color color);

  void Flush();

 private:
  NativeRenderer renderer_;
  int width_;
  int height_;
  ShapeBatch batch_;
  ShapeBatchDrawer drawer_;
};
