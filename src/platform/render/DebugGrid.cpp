/*
 * Draws vertical grid lines and then horizontal ones, each pass walking whole multiples of one
 * step across the visible range. The step comes from the scale, and a second, wider step picks the
 * lines that also get a number. Without fonts the lines are drawn alone.
 */
#include "platform/render/DebugGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/render/DebugPainter.h"
#include "platform/render/DebugView.h"

namespace {

// Grid lines closer than this stop reading as lines and turn the sky grey.
constexpr double kMinGridPixels = 8.0;
constexpr double kMinGridLabelPixels = 80.0;

constexpr Color kGridLine{1.0f, 1.0f, 1.0f, 46 / 255.0f};
constexpr Color kGridAxis{1.0f, 1.0f, 1.0f, 130 / 255.0f};
constexpr Color kGridNumber{30 / 255.0f, 52 / 255.0f, 84 / 255.0f, 170 / 255.0f};

std::string FormatCoordinate(double value) {
  char buffer[32];
  // Negative zero equals 0.0 too, so it prints as "0" and not "-0".
  std::snprintf(buffer, sizeof buffer, "%g", value == 0.0 ? 0.0 : value);
  return buffer;
}

// Steps of 1, 2, 5, 10, 20... metres: never finer than a metre.
double NiceStep(double pixelsPerUnit, double minPixels) {
  double step = 1.0;
  for (int i = 0; i < 200 && step * pixelsPerUnit < minPixels; ++i) {
    // The small nudge keeps a logarithm that lands just under a whole number from falling into the
    // decade below.
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double lead = step / decade;
    step = (lead < 1.5 ? 2.0 : lead < 3.5 ? 5.0 : 10.0) * decade;
  }
  return step;
}

}  // namespace

void DrawDebugGrid(DebugPainter& painter, FontSet* fonts, const DebugMapping& map, const WorldRect& view,
                   int numberSize) {
  if (!std::isfinite(map.pixelsPerUnit) || map.pixelsPerUnit <= 0.0) return;
  const int width = painter.width();
  const int height = painter.height();
  const double step = NiceStep(map.pixelsPerUnit, kMinGridPixels);
  // The label minimum is ten times the line minimum, so numbers fall on drawn lines: 4 pixels per
  // metre gives lines every 2 metres and numbers every 20.
  const double labelStep = std::max(step, NiceStep(map.pixelsPerUnit, kMinGridLabelPixels));
  const auto onLabelLine = [labelStep](double value) {
    return std::fabs(std::remainder(value, labelStep)) < labelStep * 1e-6;
  };
  // Far from the origin k + 1 can round back to k; the count bounds the loop anyway.
  const int maxLines = static_cast<int>(std::max(width, height) / kMinGridPixels) + 4;
  // The first multiple inside the view: a left edge at -7.3 with a step of 2 gives -3, so the line
  // at -6.
  const double firstX = std::ceil(view.min.x / step);
  for (int i = 0; i < maxLines && (firstX + i) * step <= view.max.x; ++i) {
    const double value = (firstX + i) * step;
    const int x = static_cast<int>(std::floor(map.X(value)));
    painter.Hairline(x, 0, x, height - 1, value == 0.0 ? kGridAxis : kGridLine);
    if (fonts && onLabelLine(value)) {
      const FontSet::Mask mask = fonts->Render(FormatCoordinate(value), numberSize);
      painter.Mask(mask, x + 3, height - mask.height - 2, kGridNumber);
    }
  }
  const double firstY = std::ceil(view.min.y / step);
  for (int i = 0; i < maxLines && (firstY + i) * step <= view.max.y; ++i) {
    const double value = (firstY + i) * step;
    const int y = static_cast<int>(std::floor(map.Y(value)));
    painter.Hairline(0, y, width - 1, y, value == 0.0 ? kGridAxis : kGridLine);
    if (fonts && onLabelLine(value)) {
      const FontSet::Mask mask = fonts->Render(FormatCoordinate(value), numberSize);
      painter.Mask(mask, 3, y - mask.height - 1, kGridNumber);
    }
  }
}
