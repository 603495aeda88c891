/*
 * Turns rendered frames into numbers that can be compared: average colour, number of colours, and
 * pixels near a colour. A pixel is 32 bits with red in bits 16 to 23, green in 8 to 15 and blue in
 * 0 to 7.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <set>

#include "platform/render/Screenshot.h"

// Small measurements over rendered frames.
namespace PixelStats {

struct Mean {
  double r = 0, g = 0, b = 0;
  double Brightness() const { return (r + g + b) / 3.0; }
  double DistanceTo(const Mean& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

inline int R(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int G(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int B(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

// The rectangle excludes x1 and y1 and is clipped to the frame: x from -5 to 10 covers columns 0
// to 9. Without any overlap the mean stays 0, 0, 0.
inline Mean MeanOf(const RenderedFrame& f, int x0, int y0, int x1, int y1) {
  Mean m;
  long count = 0;
  for (int y = std::max(0, y0); y < std::min(f.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(f.width, x1); ++x) {
      const std::uint32_t p = f.pixels[static_cast<std::size_t>(y) * f.width + x];
      m.r += R(p), m.g += G(p), m.b += B(p);
      ++count;
    }
  }
  if (count > 0) m.r /= count, m.g /= count, m.b /= count;
  return m;
}

// Compares all 32 bits, including the top byte that R, G and B ignore.
inline std::size_t DistinctColours(const RenderedFrame& f) {
  return std::set<std::uint32_t>(f.pixels.begin(), f.pixels.end()).size();
}

// Pixels within `tolerance` (per channel, 0..255) of a colour.
inline long CountNear(const RenderedFrame& f, int r, int g, int b, int tolerance) {
  long n = 0;
  for (const std::uint32_t p : f.pixels) {
    if (std::abs(R(p) - r) <= tolerance && std::abs(G(p) - g) <= tolerance && std::abs(B(p) - b) <= tolerance) ++n;
  }
  return n;
}

}  // namespace PixelStats
