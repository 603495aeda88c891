/*
 * Renders a scene into an in-memory SDL surface with a software renderer and saves it as a PNG.
 * The world rectangle is settled first: the requested view, else the main camera's, else a box
 * around the shown objects. A mapping from world units to pixels is derived from it and shared by
 * the sprite, grid, collider and mark passes, while the UI pass works from the painter's size. The
 * passes run back to front on one painter, which must be flushed and presented before the surface
 * is written.
 */
#include "platform/render/DebugView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/DebugColliders.h"
#include "platform/render/DebugGrid.h"
#include "platform/render/DebugMapping.h"
#include "platform/render/DebugMarks.h"
#include "platform/render/DebugPainter.h"
#include "platform/render/DebugSprites.h"
#include "platform/render/DebugUi.h"
#include "platform/render/ImageFile.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontSet.h"

namespace {

// The smallest area, in world units, shown when the view is built from object positions; without
// it a single object would give a box with no extent beyond its margin.
constexpr double kMinViewWidth = 20.0;
constexpr double kMinViewHeight = 11.25;
constexpr double kMinMargin = 2.0;
constexpr int kMaxImageSide = 8192;

constexpr Color kSkyTop{104 / 255.0f, 156 / 255.0f, 214 / 255.0f, 1.0f};
constexpr Color kSkyBottom{196 / 255.0f, 222 / 255.0f, 244 / 255.0f, 1.0f};

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Widening instead of stretching keeps a metre as many pixels across as up.
WorldRect FitAspect(double minX, double minY, double maxX, double maxY, int width, int height) {
  // One side grows about the centre and neither shrinks, so the whole requested area stays
  // visible. A 10 x 10 area for a 1280 x 720 image has ratio 1, below 1.78, so its width becomes
  // about 17.8 and its height stays 10.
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

bool ValidRect(const WorldRect& r) {
  // The strict comparisons refuse empty and inverted rectangles, which also keeps zero heights and
  // widths out of the divisions in FitAspect.
  return IsFinite(r.min) && IsFinite(r.max) && r.max.x > r.min.x && r.max.y > r.min.y;
}

// Gives nothing when there is no main camera or its view is unusable, which lets DebugViewRect
// fall back to object positions and SaveDebugScreenshot treat that camera as not viewing.
std::optional<WorldRect> CameraRect(const Scene& scene, int width, int height) {
  const Camera* camera = Camera::Main(scene);
  if (!camera) return std::nullopt;
  const Vec2 centre = camera->transform().position();
  const Vec2 half = camera->HalfExtents(static_cast<float>(width) / static_cast<float>(height));
  const WorldRect rect{centre - half, centre + half};
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones.
  if (!(camera->orthographicSize > 0.0f) || !ValidRect(rect)) return std::nullopt;
  return rect;
}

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
  // Callers can reach this without the size checks of SaveDebugScreenshot, so sizes are raised to
  // at least 1 to keep the aspect ratio defined.
  const int width = std::max(options.width, 1);
  const int height = std::max(options.height, 1);
  if (options.view && ValidRect(*options.view)) {
    return FitAspect(options.view->min.x, options.view->min.y, options.view->max.x, options.view->max.y, width,
                     height);
  }
  if (const std::optional<WorldRect> seen = CameraRect(scene, width, height)) return *seen;
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const GameObject* object : scene.Objects()) {
    if (!UiLayout::Shown(*object) || UiLayout::CanvasAbove(*object)) continue;
    const Vec2 p = object->transform().position();
    if (!IsFinite(p)) continue;
    // The first usable position starts both ends of the range; starting from the zeros above would
    // always pull the origin into the view.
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
  // With no objects the range is 0 and the margin 2, so 4 is raised to 20 by 11.25 around the
  // origin. Objects from x = 0 to x = 100 get a margin of 5 and a width of 110.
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
  // DebugViewRect would quietly pass over a bad rectangle and show something else, so an explicit
  // request that cannot be met is reported here instead.
  if (options.view && !ValidRect(*options.view)) {
    return Fail(error, "screenshot view rectangle is empty or not finite");
  }
  if (file.empty()) return Fail(error, "screenshot file name is empty");

  // The surface is declared before the renderer that draws into it, so on every return the
  // renderer is destroyed first.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!surface) return Fail(error, std::string("cannot create the screenshot surface: ") + SDL_GetError());
  std::unique_ptr<SDL_Renderer, RendererDeleter> rendererOwner(SDL_CreateSoftwareRenderer(surface.get()));
  if (!rendererOwner) return Fail(error, std::string("cannot create the software renderer: ") + SDL_GetError());
  SDL_Renderer* renderer = rendererOwner.get();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  FontSet::Files fontFiles = FontSet::Discover();
  if (!options.primaryFont.empty()) fontFiles.primary = options.primaryFont;
  if (!options.fallbackFont.empty()) fontFiles.fallback = options.fallbackFont;
  FontSet fontSet(fontFiles);
  // A null font set tells the drawing passes that there is no text to draw with; the image is
  // still made.
  FontSet* fonts = fontSet.hasPrimary() ? &fontSet : nullptr;

  const WorldRect view = DebugViewRect(scene, options);
  // The top left pixel is the view's minimum x and maximum y. One scale serves both axes because
  // the view already has the image's aspect ratio: 20 units across 1280 pixels gives 64 pixels per
  // unit.
  const DebugMapping map{view.min.x, view.max.y, width / (static_cast<double>(view.max.x) - view.min.x)};
  // The camera counts as the viewing one just when its rectangle was really used, not when a
  // requested view or the object fallback replaced it.
  const Camera* viewCamera = options.view ? nullptr : Camera::Main(scene);
  if (viewCamera && !CameraRect(scene, width, height)) viewCamera = nullptr;

  // Back to front: the sky, the sprites, the grid over them, the physics shapes,
  // the marks of everything else, the UI on top.
  DebugPainter painter(NativeRenderer::Wrap(renderer), width, height);
  painter.Rect(0, 0, static_cast<float>(width), static_cast<float>(height), kSkyTop, kSkyBottom);
  DrawDebugSprites(painter, scene, map);
  DrawDebugGrid(painter, fonts, map, view, DebugScaledSize(11.0, height));
  DrawDebugColliders(painter, fonts, scene, map);
  DrawDebugMarks(painter, fonts, scene, map, viewCamera);
  DrawDebugUi(painter, fonts, scene);
  painter.Flush();

  // SDL may queue drawing commands, and presenting carries them out, so the surface's pixels are
  // complete before they are saved.
  SDL_RenderPresent(renderer);
  return WriteSurfacePng(file, surface.get(), error);
}
