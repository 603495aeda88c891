/*
 * Queues shapes in a batch and sends text masks and hairlines straight to SDL. The direct calls
 * flush the batch first, so whatever was queued earlier ends up beneath them. Shapes queued after
 * the last direct call stay in the batch until Flush is called. Single-colour drawing is skipped
 * when the alpha rounds to a zero byte.
 */
#include "platform/render/DebugPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr Color kDarkBacking{12 / 255.0f, 16 / 255.0f, 28 / 255.0f, 120 / 255.0f};
constexpr Color kLightBacking{1.0f, 1.0f, 1.0f, 110 / 255.0f};

// Clamping first keeps the result within 0..255; rounding turns 0.5 into 128.
Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

DebugPainter::DebugPainter(NativeRenderer renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height), batch_(width, height), drawer_(renderer) {}

// The alpha is cut again after the multiplication, so an opacity above 1 cannot push it past 1,
// and one that is not finite gives 0.
Color DebugPainter::Drawable(const Color& color, float opacity) {
  const auto channel = [](float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; };
  return Color{channel(color.r), channel(color.g), channel(color.b), channel(channel(color.a) * opacity)};
}

// Weighted by how bright each channel looks: pure green scores about 150 and is light, pure red
// about 76 and is dark.
bool DebugPainter::IsLight(const Color& c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * 255.0 > 140.0; }

void DebugPainter::Convex(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3 || Byte(color.a) == 0) return;
  std::vector<ShapeBatch::Vertex> outline;
  outline.reserve(points.size());
  for (const Vec2 p : points) outline.push_back({p, color});
  batch_.ConvexGradient(outline);
}

void DebugPainter::Polygon(const std::vector<Vec2>& outline, Color color) {
  if (Byte(color.a) == 0) return;
  batch_.Polygon(outline, color);
}

void DebugPainter::Segment(Vec2 a, Vec2 b, float lineWidth, Color color) {
  if (Byte(color.a) == 0) return;
  batch_.Line({a, b}, lineWidth, color);
}

void DebugPainter::Polyline(const std::vector<Vec2>& points, float lineWidth, Color color, bool closed) {
  if (Byte(color.a) == 0) return;
  batch_.Line(points, lineWidth, color);
  // With two points the closing segment would retrace the first one and darken a translucent line.
  if (closed && points.size() > 2) batch_.Line({points.back(), points.front()}, lineWidth, color);
}

void DebugPainter::Rect(float x0, float y0, float x1, float y1, Color color) {
  if (Byte(color.a) == 0) return;
  Convex({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
}

void DebugPainter::Rect(float x0, float y0, float x1, float y1, Color top, Color bottom) {
  // The corners differ in alpha, so this skips the single-colour test and goes straight to the
  // batch.
  batch_.ConvexGradient({{{x0, y0}, top}, {{x1, y0}, top}, {{x1, y1}, bottom}, {{x0, y1}, bottom}});
}

void DebugPainter::Hairline(int x0, int y0, int x1, int y1, Color color) {
  Flush();
  SDL_Renderer* renderer = renderer_.Get<SDL_Renderer>();
  SDL_SetRenderDrawColor(renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderDrawLine(renderer, x0, y0, x1, y1);
}

void DebugPainter::Mask(const FontSet::Mask& mask, int x, int y, Color color) {
  const Uint8 alphaByte = Byte(color.a);
  if (mask.width <= 0 || mask.height <= 0 || alphaByte == 0) return;
  Flush();
  SDL_Renderer* renderer = renderer_.Get<SDL_Renderer>();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.width, mask.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  const Uint32 rgb = (Uint32{Byte(color.r)} << 16) | (Uint32{Byte(color.g)} << 8) | Uint32{Byte(color.b)};
  for (int row = 0; row < mask.height; ++row) {
    // SDL may pad surface rows, so they are found by pitch; the coverage rows are packed at
    // exactly the mask's width.
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
    const std::uint8_t* in = mask.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width);
    for (int col = 0; col < mask.width; ++col) {
      // Adding 127 rounds to nearest: coverage 100 at alpha 170 gives 67, where plain division
      // would give 66. Full coverage yields the colour's own alpha.
      const Uint32 alpha = (Uint32{in[col]} * alphaByte + 127) / 255;
      out[col] = (alpha << 24) | rgb;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  // The texture holds its own copy of the pixels, so the surface can go now, before the early
  // return on failure.
  SDL_FreeSurface(surface);
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect dst{x, y, mask.width, mask.height};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_DestroyTexture(texture);
}

std::optional<int> DebugPainter::Label(FontSet* fonts, const std::string& text, int pixelSize, double cx, double cy,
                                       Color color) {
  if (!fonts || text.empty()) return std::nullopt;
  const FontSet::Mask mask = fonts->Render(text, pixelSize);
  if (mask.width <= 0) return std::nullopt;
  const int x = static_cast<int>(std::lround(cx - mask.width * 0.5));
  const int y = static_cast<int>(std::lround(cy - mask.height * 0.5));
  // The backing is only queued here; the flush inside Mask puts it down before the glyphs.
  Rect(static_cast<float>(x - 3), static_cast<float>(y - 1), static_cast<float>(x + mask.width + 3),
       static_cast<float>(y + mask.height + 1), IsLight(color) ? kDarkBacking : kLightBacking);
  Mask(mask, x, y, color);
  // The backing starts one pixel above the text, and callers use this row to place things clear of
  // it.
  return y - 1;
}

// Clearing after the draw keeps the same shapes from being painted again by the next flush.
void DebugPainter::Flush() {
  drawer_.Draw(batch_);
  batch_.Clear();
}
