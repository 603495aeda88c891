/*
 * Draws a scene as a diagram into a PNG file, without a window. SaveDebugScreenshot checks its
 * options, sets up a software renderer on a surface in memory, gets the visible area from
 * DebugViewRect and turns it into the Mapping that places everything drawn. Later drawing covers
 * earlier drawing, so the order is sky, grid, text labels, then crosses with object names. Bad
 * options, failed setup and a failed write end in Fail with a message, while a missing font only
 * leaves out the text.
 */
#include "platform/DebugView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FontSet.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"

namespace {

// The smallest area shown when the view is fitted to the objects. A scene with one object, or
// none, would otherwise give a rectangle of almost no size.
constexpr double kMinViewWidth = 20.0;
constexpr double kMinViewHeight = 11.25;
constexpr double kMinMargin = 2.0;
// At 4 bytes a pixel, an image of this size on both sides already takes 256 MiB.
constexpr int kMaxImageSide = 8192;
// Grid lines closer than this stop reading as lines and turn the sky grey.
constexpr double kMinGridPixels = 8.0;
// Numbers need more room than lines, so they are spaced by a step of their own.
constexpr double kMinGridLabelPixels = 80.0;
// Positions further off the image than this are not drawn, which also keeps the
// float-to-int conversions of text placement in range.
constexpr double kCullPixels = 4096.0;

constexpr SDL_Color kSkyTop{104, 156, 214, 255};
constexpr SDL_Color kSkyBottom{196, 222, 244, 255};
constexpr SDL_Color kGridLine{255, 255, 255, 46};
constexpr SDL_Color kGridAxis{255, 255, 255, 130};
constexpr SDL_Color kGridNumber{30, 52, 84, 170};
constexpr SDL_Color kLabelBacking{255, 255, 255, 90};
constexpr SDL_Color kLabelText{14, 18, 30, 255};
constexpr SDL_Color kCross{190, 24, 32, 255};
constexpr SDL_Color kName{24, 30, 48, 255};

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Shown(const GameObject& object) { return !object.IsDestroyed() && object.activeInHierarchy(); }

// Widening instead of stretching keeps a metre as many pixels across as up.
WorldRect FitAspect(double minX, double minY, double maxX, double maxY, int width, int height) {
  // The rectangle grows around its centre and is not cut, so what was asked for stays visible. An
  // area of 20 × 20 in a 1280 × 720 image has ratio 1, below 1.78, so it becomes about 35.6 wide
  // and stays 20 high. The height of both the area and the image must be above 0.
  const double aspect = static_cast<double>(width) / static_cast<double>(height);
  double w = maxX - minX;
  double h = maxY - minY;
  const double cx = (minX + maxX) * 0.5;
  const double cy = (minY + maxY) * 0.5;
  if (w / h < aspect) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  return WorldRect{Vec2{static_cast<float>(cx - w * 0.5), static_cast<float>(cy - h * 0.5)},
                   Vec2{static_cast<float>(cx + w * 0.5), static_cast<float>(cy + h * 0.5)}};
}

// The strict comparisons also refuse a rectangle with no height, by which FitAspect would divide.
bool ValidRect(const WorldRect& r) {
  return IsFinite(r.min) && IsFinite(r.max) && r.max.x > r.min.x && r.max.y > r.min.y;
}

// Turns world positions into pixels. World y grows upwards and image y downwards, so y is measured
// from the top edge of the view. A view from -10 to 10 in an image 1280 wide has 64 pixels per
// unit, which puts world x 0 at pixel 640. One scale serves both axes only because FitAspect gave
// the view the shape of the image.
struct Mapping {
  double minX;
  double maxY;
  double pixelsPerUnit;

  double X(double worldX) const { return (worldX - minX) * pixelsPerUnit; }
  double Y(double worldY) const { return (maxY - worldY) * pixelsPerUnit; }
};

// Draws the rectangle as two triangles that share a diagonal. The upper corners have one colour
// and the lower corners the other, so the renderer blends them into a vertical gradient.
void FillRect(SDL_Renderer* renderer, float x0, float y0, float x1, float y1, SDL_Color top, SDL_Color bottom) {
  const std::array<SDL_Vertex, 4> v{{
      {{x0, y0}, top, {0, 0}},
      {{x1, y0}, top, {0, 0}},
      {{x1, y1}, bottom, {0, 0}},
      {{x0, y1}, bottom, {0, 0}},
  }};
  const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void FillRect(SDL_Renderer* renderer, float x0, float y0, float x1, float y1, SDL_Color color) {
  FillRect(renderer, x0, y0, x1, y1, color, color);
}

// Draws rendered text with its top left corner at x, y. Every pixel gets the same colour, and only
// its alpha follows the mask. An empty mask, or a surface or texture that cannot be made, leaves
// the text out without an error.
void DrawMask(SDL_Renderer* renderer, const FontSet::Mask& mask, int x, int y, SDL_Color color) {
  if (mask.width <= 0 || mask.height <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.width, mask.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b};
  for (int row = 0; row < mask.height; ++row) {
    // Rows are stepped in bytes by the pitch, since SDL may pad them. The mask has no padding:
    // each row is exactly `width` bytes.
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
    const std::uint8_t* in = mask.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width);
    for (int col = 0; col < mask.width; ++col) {
      // Scales the coverage by the colour's own alpha; adding 127 rounds to the nearest value.
      // Full coverage of 255 gives back color.a, and coverage 128 with alpha 170 gives 85.
      const Uint32 alpha = (Uint32{in[col]} * color.a + 127) / 255;
      out[col] = (alpha << 24) | rgb;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  // The texture has its own copy of the pixels, so the surface can go before anything is drawn.
  SDL_FreeSurface(surface);
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect dst{x, y, mask.width, mask.height};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_DestroyTexture(texture);
}

std::string FormatCoordinate(double value) {
  char buffer[32];
  // %g prints 5 rather than 5.000000. Negative zero equals 0.0, so it is replaced too and does not
  // show as "-0".
  std::snprintf(buffer, sizeof buffer, "%g", value == 0.0 ? 0.0 : value);
  return buffer;
}

// Steps of 1, 2, 5, 10, 20... metres: never finer than a metre.
double NiceStep(double pixelsPerUnit, double minPixels) {
  double step = 1.0;
  // The count ends the loop even when the scale is 0 and no step is ever wide enough.
  for (int i = 0; i < 200 && step * pixelsPerUnit < minPixels; ++i) {
    // The small addition guards against a logarithm that lands just under a whole number, which
    // would give the decade below. The leading digit is then about 1, 2 or 5, and the thresholds
    // between them leave room for rounding. At 64 pixels per metre and a minimum of 80, the step
    // goes from 1 to 2 and stops at 128 pixels.
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double lead = step / decade;
    step = (lead < 1.5 ? 2.0 : lead < 3.5 ? 5.0 : 10.0) * decade;
  }
  return step;
}

void DrawGrid(SDL_Renderer* renderer, FontSet* fonts, const Mapping& map, const WorldRect& view, int width, int height,
              int numberSize) {
  const double step = NiceStep(map.pixelsPerUnit, kMinGridPixels);
  // At 4 pixels per metre the lines are 2 metres apart and the numbers 20, so every tenth line is
  // numbered. The maximum keeps the numbers from being spaced closer than the lines.
  const double labelStep = std::max(step, NiceStep(map.pixelsPerUnit, kMinGridLabelPixels));
  const auto onLabelLine = [labelStep](double value) {
    // std::remainder gives the signed distance to the nearest multiple, so this works on both
    // sides of the origin. The tolerance scales with the step and absorbs rounding in the line's
    // position.
    return std::fabs(std::remainder(value, labelStep)) < labelStep * 1e-6;
  };

  if (!std::isfinite(map.pixelsPerUnit) || map.pixelsPerUnit <= 0.0) return;
  // Far from the origin k + 1 can round back to k; the count bounds the loop anyway.
  const int maxLines = static_cast<int>(std::max(width, height) / kMinGridPixels) + 4;
  // Index of the first line inside the view: with a left edge of -10.3 and step 2 it is -5, the
  // line at -10. Each position is index × step rather than a running sum, so errors do not add up
  // and the axis comes out as exactly 0.
  const double firstX = std::ceil(view.min.x / step);
  for (int i = 0; i < maxLines && (firstX + i) * step <= view.max.x; ++i) {
    const double value = (firstX + i) * step;
    const int x = static_cast<int>(std::floor(map.X(value)));
    const SDL_Color c = value == 0.0 ? kGridAxis : kGridLine;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLine(renderer, x, 0, x, height - 1);
    if (fonts && onLabelLine(value)) {
      const FontSet::Mask mask = fonts->Render(FormatCoordinate(value), numberSize);
      // Numbers for x stand along the bottom edge, just right of their line.
      DrawMask(renderer, mask, x + 3, height - mask.height - 2, kGridNumber);
    }
  }
  const double firstY = std::ceil(view.min.y / step);
  for (int i = 0; i < maxLines && (firstY + i) * step <= view.max.y; ++i) {
    const double value = (firstY + i) * step;
    const int y = static_cast<int>(std::floor(map.Y(value)));
    const SDL_Color c = value == 0.0 ? kGridAxis : kGridLine;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLine(renderer, 0, y, width - 1, y);
    if (fonts && onLabelLine(value)) {
      const FontSet::Mask mask = fonts->Render(FormatCoordinate(value), numberSize);
      // Numbers for y stand at the left edge, just above their line.
      DrawMask(renderer, mask, 3, y - mask.height - 1, kGridNumber);
    }
  }
}

bool InReach(double px, double py, int width, int height) {
  return px > -kCullPixels && py > -kCullPixels && px < width + kCullPixels && py < height + kCullPixels;
}

// Sizes are given for an image 720 pixels high and scale with the height: 13 becomes 26 at 1440.
// The limits 4..256 keep text legible in small images and bounded in large ones. A size that is
// not finite counts as 32 before scaling.
int ScaledSize(double referencePixels, int height) {
  if (!std::isfinite(referencePixels)) referencePixels = 32.0;
  const double scaled = std::round(referencePixels * height / 720.0);
  return static_cast<int>(std::clamp(scaled, 4.0, 256.0));
}

// Returns false so that callers can report and leave in one statement. The message is dropped when
// the caller passed no string.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

WorldRect DebugViewRect(const Scene& scene, const DebugViewOptions& options) {
  // This function can be called without the size check of SaveDebugScreenshot, and FitAspect
  // divides by the height.
  const int width = std::max(options.width, 1);
  const int height = std::max(options.height, 1);
  // An unusable rectangle is passed over here and the view is fitted to the objects;
  // SaveDebugScreenshot refuses it before it gets this far.
  if (options.view && ValidRect(*options.view)) {
    return FitAspect(options.view->min.x, options.view->min.y, options.view->max.x, options.view->max.y, width,
                     height);
  }
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const GameObject* object : scene.Objects()) {
    if (!Shown(*object)) continue;
    const Vec2 p = object->transform().position();
    if (!IsFinite(p)) continue;
    // The first position seeds the box. Starting from 0, 0 would pull the origin into every view,
    // even for a level far away from it. With no visible object the box stays a point at the
    // origin.
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
    }
    minX = std::min(minX, static_cast<double>(p.x));
    maxX = std::max(maxX, static_cast<double>(p.x));
    minY = std::min(minY, static_cast<double>(p.y));
    maxY = std::max(maxY, static_cast<double>(p.y));
  }
  // The margin keeps crosses and their names off the edge; it grows with the
  // spread so a wide level keeps the same proportion of border.
  const double margin = std::max(kMinMargin, 0.05 * std::max(maxX - minX, maxY - minY));
  const double cx = (minX + maxX) * 0.5;
  const double cy = (minY + maxY) * 0.5;
  // Objects spread over 100 × 10 get a margin of 5, so the area is 110 × 20 before FitAspect adds
  // height for the shape of the image.
  const double w = std::max(maxX - minX + 2 * margin, kMinViewWidth);
  const double h = std::max(maxY - minY + 2 * margin, kMinViewHeight);
  return FitAspect(cx - w * 0.5, cy - h * 0.5, cx + w * 0.5, cy + h * 0.5, width, height);
}

bool SaveDebugScreenshot(const Scene& scene, const std::filesystem::path& file, std::string* error) {
  return SaveDebugScreenshot(scene, file, DebugViewOptions{}, error);
}

bool SaveDebugScreenshot(const Scene& scene, const std::filesystem::path& file, const DebugViewOptions& options,
                         std::string* error) {
  const int width = options.width;
  const int height = options.height;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    return Fail(error, "screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
                           " is out of range (1.." + std::to_string(kMaxImageSide) + " on each side)");
  }
  if (options.view && !ValidRect(*options.view)) {
    return Fail(error, "screenshot view rectangle is empty or not finite");
  }
  if (file.empty()) return Fail(error, "screenshot file name is empty");

  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!surface) return Fail(error, std::string("cannot create the screenshot surface: ") + SDL_GetError());
  // Declared after the surface so that it is destroyed first, since it draws into that surface.
  std::unique_ptr<SDL_Renderer, RendererDeleter> rendererOwner(SDL_CreateSoftwareRenderer(surface.get()));
  if (!rendererOwner) return Fail(error, std::string("cannot create the software renderer: ") + SDL_GetError());
  SDL_Renderer* renderer = rendererOwner.get();
  // Needed for the see-through grid lines: by default SDL ignores alpha when it draws lines.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  FontSet::Files fontFiles = FontSet::Discover();
  // Each font given in the options replaces the discovered one separately, so one can be set
  // without the other.
  if (!options.primaryFont.empty()) fontFiles.primary = options.primaryFont;
  if (!options.fallbackFont.empty()) fontFiles.fallback = options.fallbackFont;
  FontSet fontSet(fontFiles);
  // The drawing code takes a null pointer as "no text", so the picture is still made without a
  // primary font.
  FontSet* fonts = fontSet.hasPrimary() ? &fontSet : nullptr;

  const WorldRect view = DebugViewRect(scene, options);
  const Mapping map{view.min.x, view.max.y, width / (static_cast<double>(view.max.x) - view.min.x)};

  FillRect(renderer, 0, 0, static_cast<float>(width), static_cast<float>(height), kSkyTop, kSkyBottom);
  DrawGrid(renderer, fonts, map, view, width, height, ScaledSize(11.0, height));

  struct Mark {
    const GameObject* object;
    double x;
    double y;
    // The upper edge of the object's highest label, backing included, or empty when no label was
    // drawn. The name is placed by it later.
    std::optional<int> labelTop;
  };
  std::vector<Mark> marks;
  for (const GameObject* object : scene.Objects()) {
    if (!Shown(*object)) continue;
    const Vec2 p = object->transform().position();
    if (!IsFinite(p)) continue;
    const double px = map.X(p.x);
    const double py = map.Y(p.y);
    if (InReach(px, py, width, height)) marks.push_back({object, px, py, std::nullopt});
  }

  // Labels first, so that crosses and names of objects behind a label stay visible.
  if (fonts) {
    for (Mark& mark : marks) {
      // An object may have several texts. They are all centred on its position.
      for (const Text* label : mark.object->GetComponents<Text>()) {
        if (!label->isActiveAndEnabled() || label->text.empty()) continue;
        const FontSet::Mask mask = fonts->Render(label->text, ScaledSize(label->fontSize, height));
        if (mask.width <= 0) continue;
        const int x = static_cast<int>(std::lround(mark.x - mask.width * 0.5));
        const int y = static_cast<int>(std::lround(mark.y - mask.height * 0.5));
        FillRect(renderer, static_cast<float>(x - 3), static_cast<float>(y - 1), static_cast<float>(x + mask.width + 3),
                 static_cast<float>(y + mask.height + 1), kLabelBacking);
        DrawMask(renderer, mask, x, y, kLabelText);
        // Keeps the highest edge over all labels of the object. The extra pixel is the one the
        // backing rectangle adds above the text.
        mark.labelTop = std::min(mark.labelTop.value_or(y), y - 1);
      }
    }
  }

  const int nameSize = ScaledSize(13.0, height);
  for (const Mark& mark : marks) {
    // Whole pixels keep the two bars of the cross the same width wherever it lands.
    const float cx = static_cast<float>(std::floor(mark.x));
    const float cy = static_cast<float>(std::floor(mark.y));
    constexpr float kArm = 6.0f;
    // Each bar is 13 pixels long and 2 thick, reaching from 6 before the centre to 7 past it.
    FillRect(renderer, cx - kArm, cy - 1.0f, cx + kArm + 1.0f, cy + 1.0f, kCross);
    FillRect(renderer, cx - 1.0f, cy - kArm, cx + 1.0f, cy + kArm + 1.0f, kCross);
    if (fonts && !mark.object->name.empty()) {
      const FontSet::Mask mask = fonts->Render(mark.object->name, nameSize);
      // Above the object's own label rather than across its text.
      const int bottom = std::min(static_cast<int>(cy) - 1, mark.labelTop.value_or(static_cast<int>(cy)) - 1);
      // The name ends one pixel above the label's top or the cross's centre, whichever is higher.
      // With the centre at 100 and a label top at 90 its lower edge is at 89; without a label it
      // is at 99.
      DrawMask(renderer, mask, static_cast<int>(cx) + 8, bottom - mask.height, kName);
    }
  }

  // SDL may hold drawing commands back. Presenting carries them out, so the surface has its final
  // pixels before it is saved.
  SDL_RenderPresent(renderer);
  // Clears messages left by earlier SDL calls, so the reason read after a failed save belongs to
  // that save.
  SDL_ClearError();
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    std::string reason = SDL_GetError();
    if (reason.empty()) reason = "unknown error";
    return Fail(error, "cannot write screenshot '" + file.string() + "': " + reason);
  }
  return true;
}
