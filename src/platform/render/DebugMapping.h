#pragma once

#include <algorithm>
#include <cmath>

#include "common/Vec2.h"

// The debug view's world-to-image mapping: metres (y up) to pixels (y down), the
// view's top-left corner at the image's.
struct DebugMapping {
  double minX;
  double maxY;
  double pixelsPerUnit;

  double X(double worldX) const { return (worldX - minX) * pixelsPerUnit; }
  double Y(double worldY) const { return (maxY - worldY) * pixelsPerUnit; }
  Vec2 operator()(Vec2 world) const { return {static_cast<float>(X(world.x)), static_cast<float>(Y(world.y))}; }

  // Positions further off the image than this are not drawn, which also keeps the
  // float-to-int conversions of text placement in range.
  static constexpr double kCullPixels = 4096.0;
  static bool InReach(double px, double py, int width, int height) {
    return px > -kCullPixels && py > -kCullPixels && px < width + kCullPixels && py < height + kCullPixels;
  }
};

// A font size in whole pixels, 4..256 (32 for one that is not a number).
inline int DebugPixelSize(double pixels) {
  if (!std::isfinite(pixels)) pixels = 32.0;
  return static_cast<int>(std::clamp(std::round(pixels), 4.0, 256.0));
}

// A size given for the 720-pixel-high reference, on an image `height` pixels high.
inline int DebugScaledSize(double referencePixels, int height) {
  return DebugPixelSize(referencePixels * height / 720.0);
}
