/*
 * Cuts the ground below a polyline into column strips and flat rectangles in two steps. Walking
 * the segments fixes each strip's top and gradient row and finds the lowest row any gradient
 * needs; the strips are then stretched down to that shared row, and runs of covered columns are
 * filled below it.
 */
#include "platform/render/GroundColumns.h"

#include <algorithm>
#include <cmath>

GroundColumns::Cut GroundColumns::Under(const std::vector<Vec2>& surface, float gradientHeight, int width,
                                        int height) {
  Cut cut;
  if (width <= 0 || height <= 0 || !(gradientHeight >= 0.0f)) return cut;
  // Past this row of the gradient every row is deep.
  const int gradientRows = static_cast<int>(std::ceil(gradientHeight)) + 1;
  std::vector<bool> covered(static_cast<std::size_t>(width), false);
  int deepTop = 0;
  for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
    Vec2 p = surface[i];
    Vec2 q = surface[i + 1];
    // Segments with a non-finite end or no width are skipped; the swap below lets a line running
    // right to left work as well.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
    if (q.x < p.x) std::swap(p, q);
    if (!(q.x > p.x)) continue;
    const float slope = (q.y - p.y) / (q.x - p.x);
    const auto at = [&](float x) { return p.y + slope * (x - p.x); };
    // The columns whose centres lie in [p.x, q.x), as the triangles would take them.
    const int first = std::max(0, static_cast<int>(std::ceil(p.x - 0.5f)));
    const int end = std::min(width, static_cast<int>(std::ceil(q.x - 0.5f)));
    // A slope of 0.25 allows strips of 4 columns; a slope of 3 truncates to 0 and is raised to 1.
    const int widest =
        std::clamp(std::fabs(slope) > 0.0f ? static_cast<int>(1.0f / std::fabs(slope)) : kWidestStrip, 1, kWidestStrip);
    for (int c0 = first; c0 < end; c0 += widest) {
      const int c1 = std::min(end, c0 + widest);
      const float low = std::max(at(static_cast<float>(c0) + 0.5f), at(static_cast<float>(c1) - 0.5f));
      const float middle = at(0.5f * static_cast<float>(c0 + c1));
      // The row the ground's triangles started at: they grow by half a pixel, and
      // SDL takes their corners to whole pixels.
      int top = static_cast<int>(std::floor(low - 0.5f));
      int firstRow = std::max(0, static_cast<int>(std::lround(static_cast<float>(top) - middle)));
      if (top >= height) continue;
      // A strip starting above the screen skips the gradient rows that are cut off: a top of -3
      // becomes 0 and firstRow grows by 3.
      if (top < 0) {
        firstRow -= top;
        top = 0;
      }
      firstRow = std::min(firstRow, gradientRows);
      // The height stays 0 until deepTop is known from all segments.
      cut.strips.push_back({c0, top, c1 - c0, 0, firstRow});
      deepTop = std::max(deepTop, std::min(height, top + gradientRows - firstRow));
      for (int c = c0; c < c1; ++c) covered[static_cast<std::size_t>(c)] = true;
    }
  }
  for (Strip& strip : cut.strips) {
    strip.height = std::max(0, deepTop - strip.y);
    cut.rowsUsed = std::max(cut.rowsUsed, strip.firstRow + strip.height);
  }
  cut.strips.erase(std::remove_if(cut.strips.begin(), cut.strips.end(), [](const Strip& s) { return s.height <= 0; }),
                   cut.strips.end());
  if (deepTop < height) {
    for (int x = 0; x < width;) {
      if (!covered[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && covered[static_cast<std::size_t>(x)]) ++x;
      cut.deep.push_back({start, deepTop, x - start, height - deepTop});
    }
  }
  return cut;
}
