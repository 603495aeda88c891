#pragma once

#include <vector>

#include "common/Vec2.h"

// The ground under a road line on the screen, cut into upright pieces that need no
// triangles: under each stretch of the line, a strip of whole pixel columns that
// starts at the surface (where triangles would start it) and holds the fill-to-deep gradient (the rows of a strip
// follow the gradient from its own surface row), and below the lowest point the
// gradient reaches, flat rectangles of the deep colour down to the screen's bottom.
// A strip is narrow enough that the surface moves less than a pixel across it, so
// its top is at most a pixel under the true surface (the road's top line covers
// that) and its gradient at most a pixel off.
class GroundColumns final {
 public:
  struct Strip {
    int x = 0;
    int y = 0;  // first row, the surface's
    int width = 0;
    int height = 0;
    int firstRow = 0;  // the gradient's row drawn at y (0: the surface)
  };
  struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  struct Cut {
    std::vector<Strip> strips;
    std::vector<Rect> deep;
    // The rows the strips read from the gradient: it must be at least this tall,
    // its rows from `gradientHeight` on in the deep colour.
    int rowsUsed = 0;
  };

  static constexpr int kWidestStrip = 64;

  // `surface`: the line in screen pixels (y down), as the road runs; the ground
  // lies below it. `gradientHeight`: pixels from the fill colour to the deep one.
  // Everything is cut to a target of width x height.
  static Cut Under(const std::vector<Vec2>& surface, float gradientHeight, int width, int height);
};
