#include "platform/render/ImageFile.h"
#include "platform/render/DebugView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/Color.h"
#include "platform/render/Camera.h"
#include "platform/text/FontSet.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kMinViewWidth = 20.0;
constexpr double kMinViewHeight = 11.25;
constexpr double kMinMargin = 2.0;
constexpr int kMaxImageSide = 8192;
// Grid lines closer than this stop reading as lines and turn the sky grey.
constexpr double kMinGridPixels = 8.0;
constexpr double kMinGridLabelPixels = 80.0;
// Positions further off the image than this are not drawn, which also keeps the
// float-to-int conversions of text placement in range.
constexpr double kCullPixels = 4096.0;
// Geometry is cut to the image plus this border before it reaches the renderer: the
// software rasteriser works in fixed point and a road point kilometres off the image
// would overflow it.
constexpr float kClipMargin = 16.0f;

// UI sizes in reference pixels. The scene names sprites but holds no sprite sizes,
// so these are sizes that fit the screen's layout rather than the artwork's.
constexpr float kButtonSide = 80.0f;
constexpr float kDialSide = 100.0f;
constexpr float kImageSide = 40.0f;
constexpr float kNeedleLength = 44.0f;
constexpr float kNeedleWidth = 6.0f;
constexpr float kSliderWidth = 260.0f;
constexpr float kSliderHeight = 10.0f;
constexpr float kCaptionSize = 16.0f;
// The world stays faintly visible through opaque UI, as it matters more here.
constexpr float kUiOpacity = 0.85f;

constexpr SDL_Color kSkyTop{104, 156, 214, 255};
constexpr SDL_Color kSkyBottom{196, 222, 244, 255};
constexpr SDL_Color kGridLine{255, 255, 255, 46};
constexpr SDL_Color kGridAxis{255, 255, 255, 130};
constexpr SDL_Color kGridNumber{30, 52, 84, 170};
constexpr SDL_Color kDarkBacking{12, 16, 28, 120};
constexpr SDL_Color kLightBacking{255, 255, 255, 110};
constexpr SDL_Color kCross{190, 24, 32, 255};
constexpr SDL_Color kName{24, 30, 48, 255};
constexpr SDL_Color kTrigger{232, 52, 200, 255};
constexpr SDL_Color kTriggerName{128, 16, 110, 255};
constexpr SDL_Color kSpoke{250, 246, 236, 255};
constexpr SDL_Color kUiOutline{16, 20, 32, 220};
constexpr SDL_Color kSliderTrack{16, 20, 32, 140};
constexpr SDL_Color kSliderFill{255, 208, 64, 240};
constexpr SDL_Color kButtonFrame{255, 255, 255, 70};
constexpr SDL_Color kButtonHeld{255, 214, 40, 255};
constexpr SDL_Color kButtonDisabled{110, 110, 110, 150};
constexpr SDL_Color kDarkCaption{16, 20, 32, 255};
constexpr SDL_Color kLightCaption{255, 255, 255, 255};

struct ShapeStyle {
  SDL_Color fill;
  SDL_Color line;
};
// Earth for the level, blue for what moves, orange for the player's car.
constexpr ShapeStyle kStaticStyle{{136, 112, 82, 235}, {66, 50, 34, 255}};
constexpr ShapeStyle kKinematicStyle{{92, 168, 156, 230}, {24, 84, 76, 255}};
constexpr ShapeStyle kDynamicStyle{{72, 118, 206, 230}, {24, 46, 104, 255}};
constexpr ShapeStyle kCarStyle{{232, 100, 40, 240}, {106, 34, 12, 255}};

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Shown(const GameObject& object) { return !object.IsDestroyed() && object.activeInHierarchy(); }

// Objects under a canvas are placed in reference pixels, not metres.
const Canvas* CanvasAbove(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

SDL_Color ToSdl(const Color& color, float opacity = 1.0f) {
  const auto channel = [](float value) {
    if (!std::isfinite(value)) return Uint8{0};
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a * opacity)};
}

bool IsLight(SDL_Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 140.0; }

// Widening instead of stretching keeps a metre as many pixels across as up.
WorldRect FitAspect(double minX, double minY, double maxX, double maxY, int width, int height) {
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
  return IsFinite(r.min) && IsFinite(r.max) && r.max.x > r.min.x && r.max.y > r.min.y;
}

std::optional<WorldRect> CameraRect(const Scene& scene, int width, int height) {
  const Camera* camera = Camera::Main(scene);
  if (!camera) return std::nullopt;
  const Vec2 centre = camera->transform().position();
  const Vec2 half = camera->HalfExtents(static_cast<float>(width) / static_cast<float>(height));
  const WorldRect rect{centre - half, centre + half};
  if (!(camera->orthographicSize > 0.0f) || !ValidRect(rect)) return std::nullopt;
  return rect;
}

struct Mapping {
  double minX;
  double maxY;
  double pixelsPerUnit;

  double X(double worldX) const { return (worldX - minX) * pixelsPerUnit; }
  double Y(double worldY) const { return (maxY - worldY) * pixelsPerUnit; }
  Vec2 operator()(Vec2 world) const { return {static_cast<float>(X(world.x)), static_cast<float>(Y(world.y))}; }
};

// Keeps the part of a convex polygon inside the rectangle (Sutherland-Hodgman).
std::vector<Vec2> ClipConvex(std::vector<Vec2> polygon, float x0, float y0, float x1, float y1) {
  const auto clip = [&polygon](auto inside, auto cross) {
    std::vector<Vec2> out;
    out.reserve(polygon.size() + 2);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vec2 a = polygon[i];
      const Vec2 b = polygon[(i + 1) % polygon.size()];
      const bool inA = inside(a);
      if (inA) out.push_back(a);
      if (inA != inside(b)) out.push_back(cross(a, b));
    }
    polygon = std::move(out);
  };
  const auto atX = [](float x) {
    return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y)}; };
  };
  const auto atY = [](float y) {
    return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y}; };
  };
  clip([x0](Vec2 p) { return p.x >= x0; }, atX(x0));
  if (polygon.empty()) return polygon;
  clip([x1](Vec2 p) { return p.x <= x1; }, atX(x1));
  if (polygon.empty()) return polygon;
  clip([y0](Vec2 p) { return p.y >= y0; }, atY(y0));
  if (polygon.empty()) return polygon;
  clip([y1](Vec2 p) { return p.y <= y1; }, atY(y1));
  return polygon;
}

// Collects filled triangles and hands them to the renderer in one call: a road of a
// thousand points is two thousand quads. Anything drawn another way (lines, text
// textures) flushes first, so the order of drawing is kept.
struct Painter {
  SDL_Renderer* renderer;
  int width;
  int height;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void Flush() {
    if (!indices.empty()) {
      SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }
    vertices.clear();
    indices.clear();
  }

  // Pixels, either winding.
  void Convex(std::vector<Vec2> points, SDL_Color color) {
    if (points.size() < 3 || color.a == 0) return;
    const float x0 = -kClipMargin, y0 = -kClipMargin;
    const float x1 = static_cast<float>(width) + kClipMargin, y1 = static_cast<float>(height) + kClipMargin;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2 p : points) {
      if (!IsFinite(p)) return;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (maxX < x0 || minX > x1 || maxY < y0 || minY > y1) return;
    if (minX < x0 || maxX > x1 || minY < y0 || maxY > y1) points = ClipConvex(std::move(points), x0, y0, x1, y1);
    if (points.size() < 3) return;
    const int first = static_cast<int>(vertices.size());
    for (const Vec2 p : points) vertices.push_back(SDL_Vertex{{p.x, p.y}, color, {0.0f, 0.0f}});
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
      indices.insert(indices.end(), {first, first + i, first + i + 1});
    }
  }

  // A simple outline, concave or not.
  void Polygon(const std::vector<Vec2>& outline, SDL_Color color) {
    if (outline.size() < 3 || color.a == 0) return;
    for (auto& piece : ShapeGeometry::ConvexPieces(outline, 8, 0.01f)) Convex(std::move(piece), color);
  }

  // Square ends, so that the segments of a polyline close their joints.
  void Segment(Vec2 a, Vec2 b, float lineWidth, SDL_Color color) {
    if (!IsFinite(a) || !IsFinite(b)) return;
    const float reach = lineWidth + kClipMargin;
    if ((a.x < -reach && b.x < -reach) || (a.y < -reach && b.y < -reach) ||
        (a.x > width + reach && b.x > width + reach) || (a.y > height + reach && b.y > height + reach)) {
      return;
    }
    const float half = lineWidth * 0.5f;
    const Vec2 d = b - a;
    const float length = d.Length();
    const Vec2 along = length > 1e-6f ? d * (half / length) : Vec2{half, 0.0f};
    const Vec2 across{-along.y, along.x};
    Convex({a - along + across, b + along + across, b + along - across, a - along - across}, color);
  }

  void Polyline(const std::vector<Vec2>& points, float lineWidth, SDL_Color color, bool closed) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) Segment(points[i], points[i + 1], lineWidth, color);
    if (closed && points.size() > 2) Segment(points.back(), points.front(), lineWidth, color);
  }

  void Rect(float x0, float y0, float x1, float y1, SDL_Color top, SDL_Color bottom) {
    const int first = static_cast<int>(vertices.size());
    vertices.push_back({{x0, y0}, top, {0, 0}});
    vertices.push_back({{x1, y0}, top, {0, 0}});
    vertices.push_back({{x1, y1}, bottom, {0, 0}});
    vertices.push_back({{x0, y1}, bottom, {0, 0}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  void Rect(float x0, float y0, float x1, float y1, SDL_Color color) {
    if (color.a == 0) return;
    Convex({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
  }

  void Mask(const FontSet::Mask& mask, int x, int y, SDL_Color color) {
    if (mask.width <= 0 || mask.height <= 0 || color.a == 0) return;
    Flush();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.width, mask.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b};
    for (int row = 0; row < mask.height; ++row) {
      auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
      const std::uint8_t* in =
          mask.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width);
      for (int col = 0; col < mask.width; ++col) {
        const Uint32 alpha = (Uint32{in[col]} * color.a + 127) / 255;
        out[col] = (alpha << 24) | rgb;
      }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{x, y, mask.width, mask.height};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_DestroyTexture(texture);
  }

  // Text centred on a point, on a backing that keeps it readable over anything.
  // Returns the top of the backing, or nothing when no text was drawn.
  std::optional<int> Label(FontSet* fonts, const std::string& text, int pixelSize, double cx, double cy,
                           SDL_Color color) {
    if (!fonts || text.empty()) return std::nullopt;
    const FontSet::Mask mask = fonts->Render(text, pixelSize);
    if (mask.width <= 0) return std::nullopt;
    const int x = static_cast<int>(std::lround(cx - mask.width * 0.5));
    const int y = static_cast<int>(std::lround(cy - mask.height * 0.5));
    Rect(static_cast<float>(x - 3), static_cast<float>(y - 1), static_cast<float>(x + mask.width + 3),
         static_cast<float>(y + mask.height + 1), IsLight(color) ? kDarkBacking : kLightBacking);
    Mask(mask, x, y, color);
    return y - 1;
  }
};

std::string FormatCoordinate(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value == 0.0 ? 0.0 : value);
  return buffer;
}

// Steps of 1, 2, 5, 10, 20... metres: never finer than a metre.
double NiceStep(double pixelsPerUnit, double minPixels) {
  double step = 1.0;
  for (int i = 0; i < 200 && step * pixelsPerUnit < minPixels; ++i) {
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double lead = step / decade;
    step = (lead < 1.5 ? 2.0 : lead < 3.5 ? 5.0 : 10.0) * decade;
  }
  return step;
}

void DrawGrid(Painter& painter, FontSet* fonts, const Mapping& map, const WorldRect& view, int numberSize) {
  if (!std::isfinite(map.pixelsPerUnit) || map.pixelsPerUnit <= 0.0) return;
  const int width = painter.width;
  const int height = painter.height;
  const double step = NiceStep(map.pixelsPerUnit, kMinGridPixels);
  const double labelStep = std::max(step, NiceStep(map.pixelsPerUnit, kMinGridLabelPixels));
  const auto onLabelLine = [labelStep](double value) {
    return std::fabs(std::remainder(value, labelStep)) < labelStep * 1e-6;
  };
  SDL_Renderer* renderer = painter.renderer;
  painter.Flush();
  // Far from the origin k + 1 can round back to k; the count bounds the loop anyway.
  const int maxLines = static_cast<int>(std::max(width, height) / kMinGridPixels) + 4;
  const double firstX = std::ceil(view.min.x / step);
  for (int i = 0; i < maxLines && (firstX + i) * step <= view.max.x; ++i) {
    const double value = (firstX + i) * step;
    const int x = static_cast<int>(std::floor(map.X(value)));
    const SDL_Color c = value == 0.0 ? kGridAxis : kGridLine;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLine(renderer, x, 0, x, height - 1);
    if (fonts && onLabelLine(value)) {
      const FontSet::Mask mask = fonts->Render(FormatCoordinate(value), numberSize);
      painter.Mask(mask, x + 3, height - mask.height - 2, kGridNumber);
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
      painter.Mask(mask, 3, y - mask.height - 1, kGridNumber);
    }
  }
}

bool InReach(double px, double py, int width, int height) {
  return px > -kCullPixels && py > -kCullPixels && px < width + kCullPixels && py < height + kCullPixels;
}

int PixelSize(double pixels) {
  if (!std::isfinite(pixels)) pixels = 32.0;
  return static_cast<int>(std::clamp(std::round(pixels), 4.0, 256.0));
}

int ScaledSize(double referencePixels, int height) { return PixelSize(referencePixels * height / 720.0); }

void DrawSprites(Painter& painter, const Scene& scene, const Mapping& map) {
  std::vector<const SpriteRenderer*> sprites;
  for (const GameObject* object : scene.Objects()) {
    if (!Shown(*object) || CanvasAbove(*object)) continue;
    for (const SpriteRenderer* sprite : object->GetComponents<SpriteRenderer>()) {
      if (sprite->enabled()) sprites.push_back(sprite);
    }
  }
  // Stable: equal orders keep the scene's order, as they do on screen.
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (const SpriteRenderer* sprite : sprites) {
    const SpriteRenderer::Bounds bounds = sprite->bounds();
    const Vec2 half = bounds.size * 0.5f;
    const Vec2 topLeft = map({bounds.center.x - half.x, bounds.center.y + half.y});
    const Vec2 bottomRight = map({bounds.center.x + half.x, bounds.center.y - half.y});
    painter.Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, ToSdl(sprite->color));
  }
}

bool HasActiveCollider(const GameObject& object) {
  for (const Collider* collider : object.GetComponents<Collider>()) {
    if (collider->enabled()) return true;
  }
  return false;
}

bool HasActiveSprite(const GameObject& object) {
  for (const SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
    if (sprite->enabled()) return true;
  }
  return false;
}

std::vector<const Text*> ActiveTexts(const GameObject& object) {
  std::vector<const Text*> texts;
  for (const Text* text : object.GetComponents<Text>()) {
    if (text->enabled() && !text->text.empty()) texts.push_back(text);
  }
  return texts;
}

// Inside a car or a prop the parts' names would pile up over it; the whole object's
// name and anything that shows text stay.
bool Named(const GameObject& object) {
  return object.transform().parent() == nullptr || !ActiveTexts(object).empty();
}

struct ColliderStyle {
  ShapeStyle style;
  int layer;  // drawing order: the level first, the car last
};

ColliderStyle StyleOf(const Collider& collider) {
  const Rigidbody2D* body = collider.attachedRigidbody();
  if (collider.gameObject().CompareTag("Car") || (body && body->gameObject().CompareTag("Car"))) {
    return {kCarStyle, 3};
  }
  if (!body || body->bodyType() == RigidbodyType2D::Static) return {kStaticStyle, 0};
  if (body->bodyType() == RigidbodyType2D::Kinematic) return {kKinematicStyle, 1};
  return {kDynamicStyle, 2};
}

// Pixels in, pixels out: about one corner every five pixels of rim.
std::vector<Vec2> CirclePoints(Vec2 centre, float radius) {
  const double circumference = 2.0 * Angles::kPi * radius;
  const int count = static_cast<int>(std::clamp(std::ceil(circumference / 5.0), 12.0, 128.0));
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double angle = 2.0 * Angles::kPi * i / count;
    points.push_back({centre.x + static_cast<float>(radius * std::cos(angle)),
                      centre.y + static_cast<float>(radius * std::sin(angle))});
  }
  return points;
}

struct PixelBounds {
  Vec2 min{INFINITY, INFINITY};
  Vec2 max{-INFINITY, -INFINITY};

  void Add(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  void Add(const std::vector<Vec2>& points) {
    for (const Vec2 p : points) Add(p);
  }
  bool TopLeftIn(int width, int height) const {
    return min.x >= 0.0f && min.y >= 0.0f && min.x < static_cast<float>(width) && min.y < static_cast<float>(height);
  }
};

PixelBounds DrawCollider(Painter& painter, const Collider& collider, const ShapeStyle& style, const Mapping& map,
                         float lineWidth, float chainWidth) {
  PixelBounds bounds;
  const bool trigger = collider.isTrigger();
  const SDL_Color line = trigger ? kTrigger : style.line;
  const float ppu = static_cast<float>(map.pixelsPerUnit);
  for (const ColliderShape& shape : collider.WorldShapes()) {
    switch (shape.kind) {
      case ColliderShape::Kind::Polygon: {
        std::vector<Vec2> outline;
        outline.reserve(shape.points.size());
        for (const Vec2 p : shape.points) outline.push_back(map(p));
        if (!trigger) painter.Polygon(outline, style.fill);
        painter.Polyline(outline, lineWidth, line, true);
        bounds.Add(outline);
        break;
      }
      case ColliderShape::Kind::Circle: {
        if (!IsFinite(shape.center) || !std::isfinite(shape.radius) || shape.radius <= 0.0f) break;
        const Vec2 centre = map(shape.center);
        const float radius = shape.radius * ppu;
        if (centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > painter.width ||
            centre.y - radius > painter.height) {
          break;
        }
        const std::vector<Vec2> rim = CirclePoints(centre, radius);
        if (!trigger) painter.Convex(rim, style.fill);
        painter.Polyline(rim, lineWidth, line, true);
        // The spoke turns with the object, so a rolling wheel shows it rolls.
        const Vec2 towards = Rotate({1.0f, 0.0f}, collider.transform().rotation());
        const Vec2 tip{centre.x + towards.x * radius, centre.y - towards.y * radius};
        painter.Segment(centre, tip, lineWidth * 1.5f, trigger ? kTrigger : kSpoke);
        bounds.Add(rim);
        break;
      }
      case ColliderShape::Kind::Chain: {
        std::vector<Vec2> points;
        points.reserve(shape.points.size());
        for (const Vec2 p : shape.points) points.push_back(map(p));
        painter.Polyline(points, trigger ? lineWidth : chainWidth, line, false);
        bounds.Add(points);
        break;
      }
    }
  }
  return bounds;
}

void DrawColliders(Painter& painter, FontSet* fonts, const Scene& scene, const Mapping& map) {
  struct Entry {
    const Collider* collider;
    ColliderStyle style;
  };
  std::vector<Entry> solids;
  std::vector<Entry> triggers;
  for (const GameObject* object : scene.Objects()) {
    if (!Shown(*object) || CanvasAbove(*object)) continue;
    for (const Collider* collider : object->GetComponents<Collider>()) {
      if (!collider->enabled()) continue;
      (collider->isTrigger() ? triggers : solids).push_back({collider, StyleOf(*collider)});
    }
  }
  std::stable_sort(solids.begin(), solids.end(),
                   [](const Entry& a, const Entry& b) { return a.style.layer < b.style.layer; });
  const float lineWidth = std::max(1.5f, painter.height * 2.0f / 720.0f);
  const float chainWidth = std::max(2.0f, painter.height * 5.0f / 720.0f);
  for (const Entry& entry : solids) {
    DrawCollider(painter, *entry.collider, entry.style.style, map, lineWidth, chainWidth);
  }
  // Triggers last, as an outline under a solid shape would be lost. A trigger is an
  // empty frame until its name says what it is for.
  const int nameSize = ScaledSize(12.0, painter.height);
  for (const Entry& entry : triggers) {
    const PixelBounds bounds = DrawCollider(painter, *entry.collider, entry.style.style, map, lineWidth, chainWidth);
    const GameObject& object = entry.collider->gameObject();
    // Areas that follow the camera hold the whole view: a name put in the corner for
    // each would pile up there and say nothing about where they are.
    if (!fonts || object.name.empty() || !Named(object) || !bounds.TopLeftIn(painter.width, painter.height)) continue;
    const FontSet::Mask mask = fonts->Render(object.name, nameSize);
    const int x = static_cast<int>(bounds.min.x);
    const int top = static_cast<int>(bounds.min.y);
    painter.Mask(mask, x + 2, std::max(0, top - mask.height - 1), kTriggerName);
  }
}

void DrawMarks(Painter& painter, FontSet* fonts, const Scene& scene, const Mapping& map, const Camera* viewCamera) {
  const int width = painter.width;
  const int height = painter.height;
  struct Mark {
    int x;
    int y;
    std::optional<int> labelTop;
    std::vector<const GameObject*> named;
    bool small = true;
  };
  std::vector<Mark> marks;
  // Objects on the same pixel share one cross and stack their names: the managers
  // all sit at the origin.
  std::map<std::pair<int, int>, std::size_t> byPixel;
  for (const GameObject* object : scene.Objects()) {
    if (!Shown(*object) || CanvasAbove(*object)) continue;
    if (viewCamera && &viewCamera->gameObject() == object) continue;  // it is the centre of the picture
    const bool grouping = object->components().empty() && object->transform().childCount() > 0;
    if (grouping || HasActiveCollider(*object) || HasActiveSprite(*object)) continue;
    const Vec2 p = object->transform().position();
    if (!IsFinite(p)) continue;
    const double px = map.X(p.x);
    const double py = map.Y(p.y);
    if (!InReach(px, py, width, height)) continue;
    const auto key = std::make_pair(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
    auto [at, added] = byPixel.try_emplace(key, marks.size());
    if (added) marks.push_back(Mark{key.first, key.second, std::nullopt, {}, true});
    Mark& mark = marks[at->second];

    const std::vector<const Text*> texts = ActiveTexts(*object);
    if (Named(*object)) {
      mark.small = false;
      if (!object->name.empty()) mark.named.push_back(object);
    }
    for (const Text* label : texts) {
      if (!fonts) break;
      const std::optional<int> top =
          painter.Label(fonts, label->text, ScaledSize(label->fontSize, height), px, py, ToSdl(label->color));
      if (top) mark.labelTop = std::min(mark.labelTop.value_or(*top), *top);
    }
  }

  const int nameSize = ScaledSize(13.0, height);
  for (const Mark& mark : marks) {
    // Whole pixels keep the two bars of the cross the same width wherever it lands.
    const auto cx = static_cast<float>(mark.x);
    const auto cy = static_cast<float>(mark.y);
    const float arm = mark.small ? 4.0f : 6.0f;
    painter.Rect(cx - arm, cy - 1.0f, cx + arm + 1.0f, cy + 1.0f, kCross);
    painter.Rect(cx - 1.0f, cy - arm, cx + 1.0f, cy + arm + 1.0f, kCross);
    if (!fonts) continue;
    // Above the object's own label rather than across its text; the first made on top.
    int bottom = std::min(mark.y - 1, mark.labelTop.value_or(mark.y) - 1);
    for (auto it = mark.named.rbegin(); it != mark.named.rend(); ++it) {
      const FontSet::Mask mask = fonts->Render((*it)->name, nameSize);
      painter.Mask(mask, mark.x + 8, bottom - mask.height, kName);
      bottom -= mask.height;
    }
  }
}

// Screen space of the UI: reference pixels, origin at the centre, y up.
struct UiSpace {
  double scale;
  double cx;
  double cy;

  Vec2 operator()(Vec2 reference) const {
    return {static_cast<float>(cx + reference.x * scale), static_cast<float>(cy - reference.y * scale)};
  }
};

// A rectangle of the UI turned about its pivot, in pixels. The box spans from..to in
// the element's own frame (reference pixels, before its scale).
std::vector<Vec2> UiBox(const UiSpace& ui, Vec2 pivot, float rotation, Vec2 scale, Vec2 from, Vec2 to) {
  const std::array<Vec2, 4> corners{{{from.x, from.y}, {to.x, from.y}, {to.x, to.y}, {from.x, to.y}}};
  std::vector<Vec2> out;
  out.reserve(corners.size());
  for (const Vec2 corner : corners) {
    out.push_back(ui(pivot + Rotate({corner.x * scale.x, corner.y * scale.y}, rotation)));
  }
  return out;
}

const Image* ActiveImage(const GameObject& object) {
  for (const Image* image : object.GetComponents<Image>()) {
    if (image->enabled()) return image;
  }
  return nullptr;
}

const Button* ActiveButton(const GameObject& object) {
  for (const Button* button : object.GetComponents<Button>()) {
    if (button->enabled()) return button;
  }
  return nullptr;
}

bool HasImageChild(const GameObject& object) {
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i)->gameObject();
    if (Shown(child) && ActiveImage(child)) return true;
  }
  return false;
}

// What an image is for decides its size: the scene has no sprite sizes to go by.
enum class ImageRole {
  Plain,
  ButtonFace,
  Overlay,  // on a button's face, such as a reload shade filling up
  Dial,     // an image with an image on it
  Needle,   // the image on a dial
};

ImageRole RoleOf(const GameObject& object) {
  if (ActiveButton(object)) return ImageRole::ButtonFace;
  if (const Transform* parent = object.transform().parent()) {
    const GameObject& under = parent->gameObject();
    if (Shown(under) && ActiveImage(under)) return ActiveButton(under) ? ImageRole::Overlay : ImageRole::Needle;
  }
  return HasImageChild(object) ? ImageRole::Dial : ImageRole::Plain;
}

void DrawUiObject(Painter& painter, FontSet* fonts, const GameObject& object, const Transform& canvas,
                  const UiSpace& ui) {
  const Vec2 pivot = canvas.InverseTransformPoint(object.transform().position());
  if (!IsFinite(pivot) || !InReach(ui(pivot).x, ui(pivot).y, painter.width, painter.height)) return;
  const float rotation = object.transform().rotation() - canvas.rotation();
  Vec2 scale = object.transform().lossyScale();
  const Vec2 canvasScale = canvas.lossyScale();
  if (canvasScale.x != 0.0f) scale.x /= canvasScale.x;
  if (canvasScale.y != 0.0f) scale.y /= canvasScale.y;
  const float outline = std::max(1.0f, static_cast<float>(ui.scale * 1.5));
  const auto box = [&](Vec2 from, Vec2 to) { return UiBox(ui, pivot, rotation, scale, from, to); };

  const Image* image = ActiveImage(object);
  const Button* button = ActiveButton(object);
  SDL_Color face = kButtonFrame;
  float side = 0.0f;

  if (image) {
    face = ToSdl(image->color, kUiOpacity);
    const ImageRole role = RoleOf(object);
    if (role == ImageRole::Needle) {
      // Pointing along its own y axis: a gauge's transform rotation is where it points.
      const std::vector<Vec2> bar = box({-kNeedleWidth * 0.5f, 0.0f}, {kNeedleWidth * 0.5f, kNeedleLength});
      // A dark edge and hub: a needle is usually as light as the dial under it.
      painter.Polyline(bar, outline * 2.0f, kUiOutline, true);
      painter.Convex(bar, face);
      const std::vector<Vec2> hub = box({-kNeedleWidth, -kNeedleWidth}, {kNeedleWidth, kNeedleWidth});
      painter.Convex(hub, kUiOutline);
    } else {
      side = role == ImageRole::ButtonFace || role == ImageRole::Overlay ? kButtonSide
             : role == ImageRole::Dial                                  ? kDialSide
                                                                        : kImageSide;
      const float half = side * 0.5f;
      const float fill = std::isfinite(image->fillAmount) ? std::clamp(image->fillAmount, 0.0f, 1.0f) : 1.0f;
      if (fill > 0.0f) painter.Convex(box({-half, -half}, {-half + side * fill, half}), face);
      // The button's own face has the frame already.
      if (role != ImageRole::Overlay) painter.Polyline(box({-half, -half}, {half, half}), outline, kUiOutline, true);
    }
  }

  if (const Slider* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
    const float range = slider->maxValue - slider->minValue;
    float fraction = range > 0.0f ? (slider->value() - slider->minValue) / range : 0.0f;
    if (!std::isfinite(fraction)) fraction = 0.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float left = -kSliderWidth * 0.5f;
    const float half = kSliderHeight * 0.5f;
    painter.Convex(box({left, -half}, {-left, half}), kSliderTrack);
    painter.Convex(box({left, -half}, {left + kSliderWidth * fraction, half}), kSliderFill);
    painter.Polyline(box({left, -half}, {-left, half}), outline, kUiOutline, true);
  }

  const std::vector<const Text*> texts = ActiveTexts(object);
  if (button) {
    if (side == 0.0f) {
      side = kButtonSide;
      painter.Convex(box({-side * 0.5f, -side * 0.5f}, {side * 0.5f, side * 0.5f}), face);
    }
    const std::vector<Vec2> frame = box({-side * 0.5f, -side * 0.5f}, {side * 0.5f, side * 0.5f});
    if (!button->interactable) painter.Convex(frame, kButtonDisabled);
    if (button->isHeld()) painter.Polyline(frame, outline * 2.0f, kButtonHeld, true);
    // A label of its own is its caption already.
    if (texts.empty() && fonts && !object.name.empty()) {
      const Vec2 at = ui(pivot);
      const FontSet::Mask mask = fonts->Render(object.name, PixelSize(kCaptionSize * ui.scale));
      painter.Mask(mask, static_cast<int>(std::lround(at.x - mask.width * 0.5)),
                   static_cast<int>(std::lround(at.y - mask.height * 0.5)),
                   IsLight(face) || face.a < 128 ? kDarkCaption : kLightCaption);
    }
  }

  for (const Text* label : texts) {
    const Vec2 at = ui(pivot);
    painter.Label(fonts, label->text, PixelSize(label->fontSize * ui.scale * std::fabs(scale.y)), at.x, at.y,
                  ToSdl(label->color));
  }
}

void DrawUi(Painter& painter, FontSet* fonts, const Scene& scene) {
  const double scale = std::min(painter.width / static_cast<double>(Canvas::kReferenceWidth),
                                painter.height / static_cast<double>(Canvas::kReferenceHeight));
  const UiSpace ui{scale, painter.width * 0.5, painter.height * 0.5};
  // Creation order is the hierarchy's order: a gauge's needle comes after its dial.
  for (const GameObject* object : scene.Objects()) {
    if (!Shown(*object)) continue;
    const Canvas* canvas = CanvasAbove(*object);
    if (!canvas || !canvas->enabled()) continue;
    DrawUiObject(painter, fonts, *object, canvas->transform(), ui);
  }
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
    if (!Shown(*object) || CanvasAbove(*object)) continue;
    const Vec2 p = object->transform().position();
    if (!IsFinite(p)) continue;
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
  std::unique_ptr<SDL_Renderer, RendererDeleter> rendererOwner(SDL_CreateSoftwareRenderer(surface.get()));
  if (!rendererOwner) return Fail(error, std::string("cannot create the software renderer: ") + SDL_GetError());
  SDL_Renderer* renderer = rendererOwner.get();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  FontSet::Files fontFiles = FontSet::Discover();
  if (!options.primaryFont.empty()) fontFiles.primary = options.primaryFont;
  if (!options.fallbackFont.empty()) fontFiles.fallback = options.fallbackFont;
  FontSet fontSet(fontFiles);
  FontSet* fonts = fontSet.hasPrimary() ? &fontSet : nullptr;

  const WorldRect view = DebugViewRect(scene, options);
  const Mapping map{view.min.x, view.max.y, width / (static_cast<double>(view.max.x) - view.min.x)};
  const Camera* viewCamera = options.view ? nullptr : Camera::Main(scene);
  if (viewCamera && !CameraRect(scene, width, height)) viewCamera = nullptr;

  Painter painter{renderer, width, height, {}, {}};
  painter.Rect(0, 0, static_cast<float>(width), static_cast<float>(height), kSkyTop, kSkyBottom);
  DrawSprites(painter, scene, map);
  DrawGrid(painter, fonts, map, view, ScaledSize(11.0, height));
  DrawColliders(painter, fonts, scene, map);
  DrawMarks(painter, fonts, scene, map, viewCamera);
  DrawUi(painter, fonts, scene);
  painter.Flush();

  SDL_RenderPresent(renderer);
  return WriteImageFile(file, surface->w, surface->h,
                        [&](const std::filesystem::path& temporary, std::string& why) {
                          SDL_ClearError();
                          if (IMG_SavePNG(surface.get(), temporary.c_str()) == 0) return true;
                          why = SDL_GetError();
                          return false;
                        },
                        error);
}
