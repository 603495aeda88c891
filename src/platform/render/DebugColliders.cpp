/*
 * Draws a scene's enabled colliders in two groups, solids and then triggers. Collecting comes
 * first, because the solids must be sorted by layer before anything is painted. Each collider then
 * has its world shapes mapped to pixels and painted, and the pixel bounds that come back decide
 * whether and where a trigger's name is written. Line widths and name size follow the image
 * height, so the picture keeps its proportions at other resolutions.
 */
#include "platform/render/DebugColliders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/DebugObjects.h"
#include "platform/render/DebugPainter.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontSet.h"

namespace {

constexpr Color Rgba(int r, int g, int b, int a) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

constexpr Color kTrigger = Rgba(232, 52, 200, 255);
constexpr Color kTriggerName = Rgba(128, 16, 110, 255);
constexpr Color kSpoke = Rgba(250, 246, 236, 255);

struct ShapeStyle {
  Color fill;
  Color line;
};
// Earth for the level, blue for what moves, orange for the player's car.
constexpr ShapeStyle kStaticStyle{Rgba(136, 112, 82, 235), Rgba(66, 50, 34, 255)};
constexpr ShapeStyle kKinematicStyle{Rgba(92, 168, 156, 230), Rgba(24, 84, 76, 255)};
constexpr ShapeStyle kDynamicStyle{Rgba(72, 118, 206, 230), Rgba(24, 46, 104, 255)};
constexpr ShapeStyle kCarStyle{Rgba(232, 100, 40, 240), Rgba(106, 34, 12, 255)};

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct ColliderStyle {
  ShapeStyle style;
  int layer;  // drawing order: the level first, the car last
};

// The tag is looked for on the collider's own object and on its body's object, and is tested
// first, so a part of the car takes the car's style whatever its body type. A collider with no
// body counts as level, like a static one.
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
  // A radius of 20 has a rim of about 125.7 pixels and gets 26 corners. The limits give small
  // circles 12 corners, so they still look round, and hold those with a radius past about 102
  // pixels at 128.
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

// Starts inside out, so the first point sets both corners. With no points added the minimum stays
// infinite and TopLeftIn is false. A NaN coordinate loses every comparison and leaves the bounds
// as they were.
struct PixelBounds {
  Vec2 min{INFINITY, INFINITY};
  Vec2 max{-INFINITY, -INFINITY};

  void Add(const std::vector<Vec2>& points) {
    for (const Vec2 p : points) {
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
  }
  bool TopLeftIn(int width, int height) const {
    return min.x >= 0.0f && min.y >= 0.0f && min.x < static_cast<float>(width) && min.y < static_cast<float>(height);
  }
};

// Returns the bounds of the outlines in pixels, before line width is added. A trigger ignores the
// given style: it has no fill, and its lines take the trigger colour.
PixelBounds DrawCollider(DebugPainter& painter, const Collider& collider, const ShapeStyle& style,
                         const DebugMapping& map, float lineWidth, float chainWidth) {
  PixelBounds bounds;
  const bool trigger = collider.isTrigger();
  const Color line = trigger ? kTrigger : style.line;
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
        // This must come before CirclePoints, where a NaN radius would pass through the clamp into
        // an integer conversion.
        if (!IsFinite(shape.center) || !std::isfinite(shape.radius) || shape.radius <= 0.0f) break;
        const Vec2 centre = map(shape.center);
        const float radius = shape.radius * ppu;
        // A circle wholly off the image is dropped before its rim is built. It also adds nothing
        // to the bounds, so a trigger made only of such circles gets no name.
        if (centre.x + radius < 0.0f || centre.y + radius < 0.0f || centre.x - radius > painter.width() ||
            centre.y - radius > painter.height()) {
          break;
        }
        const std::vector<Vec2> rim = CirclePoints(centre, radius);
        if (!trigger) painter.Convex(rim, style.fill);
        painter.Polyline(rim, lineWidth, line, true);
        // The spoke turns with the object, so a rolling wheel shows it rolls.
        const Vec2 towards = Rotate({1.0f, 0.0f}, collider.transform().rotation());
        // World y points up and pixel y down, hence the minus: a direction of (0, 1) puts the tip
        // straight above the centre.
        const Vec2 tip{centre.x + towards.x * radius, centre.y - towards.y * radius};
        painter.Segment(centre, tip, lineWidth * 1.5f, trigger ? kTrigger : kSpoke);
        bounds.Add(rim);
        break;
      }
      case ColliderShape::Kind::Chain: {
        std::vector<Vec2> points;
        points.reserve(shape.points.size());
        for (const Vec2 p : shape.points) points.push_back(map(p));
        // A chain is an open line, so its ends are not joined and there is no fill.
        painter.Polyline(points, trigger ? lineWidth : chainWidth, line, false);
        bounds.Add(points);
        break;
      }
    }
  }
  return bounds;
}

}  // namespace

void DrawDebugColliders(DebugPainter& painter, FontSet* fonts, const Scene& scene, const DebugMapping& map) {
  struct Entry {
    const Collider* collider;
    ColliderStyle style;
  };
  std::vector<Entry> solids;
  std::vector<Entry> triggers;
  for (const GameObject* object : scene.Objects()) {
    if (!UiLayout::Shown(*object) || UiLayout::CanvasAbove(*object)) continue;
    for (const Collider* collider : object->GetComponents<Collider>()) {
      if (!collider->enabled()) continue;
      (collider->isTrigger() ? triggers : solids).push_back({collider, StyleOf(*collider)});
    }
  }
  // The sort is stable, so colliders on the same layer keep the order in which they were
  // collected, and overlapping ones do not swap places.
  std::stable_sort(solids.begin(), solids.end(),
                   [](const Entry& a, const Entry& b) { return a.style.layer < b.style.layer; });
  // At 720 pixels high lines are 2 wide and chains 5; at 1080 they are 3 and 7.5. The lower limits
  // take over below heights of 540 and 288, so thin lines do not fade out.
  const float lineWidth = std::max(1.5f, painter.height() * 2.0f / 720.0f);
  const float chainWidth = std::max(2.0f, painter.height() * 5.0f / 720.0f);
  for (const Entry& entry : solids) {
    DrawCollider(painter, *entry.collider, entry.style.style, map, lineWidth, chainWidth);
  }
  // Triggers last, as an outline under a solid shape would be lost. A trigger is an
  // empty frame until its name says what it is for.
  const int nameSize = DebugScaledSize(12.0, painter.height());
  for (const Entry& entry : triggers) {
    const PixelBounds bounds = DrawCollider(painter, *entry.collider, entry.style.style, map, lineWidth, chainWidth);
    const GameObject& object = entry.collider->gameObject();
    // Areas that follow the camera hold the whole view: a name put in the corner for
    // each would pile up there and say nothing about where they are.
    if (!fonts || object.name.empty() || !DebugObjects::Named(object) ||
        !bounds.TopLeftIn(painter.width(), painter.height())) {
      continue;
    }
    const FontSet::Mask mask = fonts->Render(object.name, nameSize);
    // TopLeftIn has already held both values within the image, so these conversions cannot
    // overflow.
    const int x = static_cast<int>(bounds.min.x);
    const int top = static_cast<int>(bounds.min.y);
    // The name sits just above the frame. With a top of 5 and a mask 14 high the row would be -10,
    // so it is moved to 0 and overlaps the frame instead of being cut off.
    painter.Mask(mask, x + 2, std::max(0, top - mask.height - 1), kTriggerName);
  }
}
