/*
 * Works out where UI objects sit in their canvas's reference coordinates and which button lies
 * under a point. Place combines an object's transform, its anchor shift and its art's size into a
 * Placement, and Contains tests a point against that same Placement. Screen converts between
 * reference units, centred with y up, and pixels, counted from the top left with y down. Anchor
 * shifts depend on the one shared screen set through SetScreen, so it must be current before
 * anything is placed.
 */
#include "platform/render/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

// The walk starts at the object itself, so a canvas's own object yields that canvas. Disabled
// canvases are returned too; callers check that themselves.
const Canvas* UiLayout::CanvasAbove(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

bool UiLayout::Shown(const GameObject& object) { return !object.IsDestroyed() && object.activeInHierarchy(); }

namespace {
UiLayout::Screen& PresentedScreen() {
  static UiLayout::Screen screen;
  return screen;
}
// Tall phones (19.5:9 and the like) hide a camera notch in a side margin.
constexpr double kNotchedAspect = 2.0;
// In reference units, since AnchorShift subtracts it from the visible half-width.
constexpr float kNotchInset = 48.0f;
}  // namespace

void UiLayout::SetScreen(const Screen& screen) { PresentedScreen() = screen; }
const UiLayout::Screen& UiLayout::CurrentScreen() { return PresentedScreen(); }

Vec2 UiLayout::AnchorShiftOf(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // The nearest enabled anchor decides; a disabled one is passed over in favour of those further
    // up. The canvas test comes second, so an anchor on the canvas object itself still counts.
    if (const Anchor* anchor = t->gameObject().GetComponent<Anchor>(); anchor && anchor->enabled()) {
      return CurrentScreen().AnchorShift(anchor->edge);
    }
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return {};
}

UiLayout::Placement UiLayout::Place(const GameObject& object, const Canvas& canvas, const ArtLibrary& art) {
  Placement placement;
  const Transform& canvasTransform = canvas.transform();
  placement.pivot = canvasTransform.InverseTransformPoint(object.transform().position()) + AnchorShiftOf(object);
  placement.rotation = object.transform().rotation() - canvasTransform.rotation();
  placement.scale = object.transform().lossyScale();
  const Vec2 canvasScale = canvasTransform.lossyScale();
  // Makes the scale relative to the canvas. An axis on which the canvas has zero scale is left
  // undivided.
  if (canvasScale.x != 0.0f) placement.scale.x /= canvasScale.x;
  if (canvasScale.y != 0.0f) placement.scale.y /= canvasScale.y;

  const Image* image = object.GetComponent<Image>();
  const Button* button = object.GetComponent<Button>();
  // An enabled image decides the size, from its sprite or from a fallback if the art lacks it.
  // With the image disabled, a button or slider still gets its standard size.
  if (image && image->enabled()) {
    const ArtLibrary::Sprite* sprite = art.FindSprite(image->sprite);
    placement.size = sprite ? sprite->uiSize : Vec2{button ? kButtonSide : 40.0f, button ? kButtonSide : 40.0f};
    if (sprite) placement.pivotInBox = sprite->pivot;
    placement.round = sprite && sprite->buttonFace == "round";
  } else if (button) {
    placement.size = {kButtonSide, kButtonSide};
  } else if (object.GetComponent<Slider>()) {
    placement.size = kSliderSize;
  }
  return placement;
}

bool UiLayout::Contains(const Placement& placement, Vec2 point) {
  if (placement.scale.x == 0.0f || placement.scale.y == 0.0f) return false;
  // Undoes the placement in reverse: position, rotation, then size and scale. For a width of 100
  // at scale 2, a local x of 80 becomes 0.4, inside the box when the pivot offset is zero.
  const Vec2 local = Rotate(point - placement.pivot, -placement.rotation);
  // Unit-box coordinates of the point, with the pivot's offset undone.
  const Vec2 unit{local.x / (placement.size.x * placement.scale.x) + placement.pivotInBox.x,
                  local.y / (placement.size.y * placement.scale.y) + placement.pivotInBox.y};
  // A zero size divides to infinity or NaN, which counts as a miss.
  if (!std::isfinite(unit.x) || !std::isfinite(unit.y)) return false;
  // 0.25 is the half-side squared, so only the inscribed circle counts: (0.4, 0.4) gives 0.32 and
  // misses, though it is inside the square.
  if (placement.round) return unit.x * unit.x + unit.y * unit.y <= 0.25f;
  return std::fabs(unit.x) <= 0.5f && std::fabs(unit.y) <= 0.5f;
}

std::vector<const Canvas*> UiLayout::CanvasesInDrawOrder(const Scene& scene) {
  std::vector<const Canvas*> canvases;
  for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
    if (!canvas->enabled()) continue;
    // A canvas inside another is drawn with it, in the outer one's order.
    const Transform* parent = canvas->transform().parent();
    // Starts at the parent, since the search would otherwise find the canvas itself.
    if (parent && CanvasAbove(parent->gameObject())) continue;
    canvases.push_back(canvas);
  }
  // Stable, so canvases with equal sortingOrder keep the order in which the scene returned them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

Button* UiLayout::ButtonAt(const Scene& scene, Vec2 point, const ArtLibrary& art) {
  const std::vector<const Canvas*> canvases = CanvasesInDrawOrder(scene);
  // Climbs through enclosing canvases until one is in the sorted list and returns its index there.
  // The result is -1 when none is, for example below a disabled outer canvas.
  const auto rank = [&](const Canvas* canvas) {
    // A canvas inside another counts as the outer one.
    for (const Canvas* outer = canvas; outer;) {
      const auto found = std::find(canvases.begin(), canvases.end(), outer);
      if (found != canvases.end()) return static_cast<int>(found - canvases.begin());
      const Transform* parent = outer->transform().parent();
      outer = parent ? CanvasAbove(parent->gameObject()) : nullptr;
    }
    return -1;
  };
  Button* best = nullptr;
  int bestRank = -1;
  // Within a canvas later objects are drawn over earlier ones, so the last hit is
  // the one seen; a canvas drawn later lies over all of an earlier one.
  for (Button* button : scene.FindObjectsOfType<Button>()) {
    // Such buttons are skipped, not treated as blocking, so a usable one beneath them can still be
    // hit.
    if (!button->enabled() || !button->interactable) continue;
    const Canvas* canvas = CanvasAbove(button->gameObject());
    if (!canvas || !canvas->enabled()) continue;
    const int canvasRank = rank(canvas);
    // Only lower ranks are dropped. An equal rank goes on to the hit test, which is how a later
    // button replaces an earlier one in the same canvas.
    if (canvasRank < 0 || canvasRank < bestRank) continue;
    if (Contains(Place(button->gameObject(), *canvas, art), point)) {
      best = button;
      bestRank = canvasRank;
    }
  }
  return best;
}

double UiLayout::Screen::Scale() const {
  // The smaller ratio lets the whole reference area fit: 1.5 across and 1.2 down give 1.2, leaving
  // spare width.
  return std::min(width / static_cast<double>(Canvas::kReferenceWidth),
                  height / static_cast<double>(Canvas::kReferenceHeight));
}

Vec2 UiLayout::Screen::ToPixels(Vec2 reference) const {
  const double s = Scale();
  return {static_cast<float>(width * 0.5 + reference.x * s), static_cast<float>(height * 0.5 - reference.y * s)};
}

Vec2 UiLayout::Screen::VisibleHalf() const {
  const double s = Scale();
  // Without a usable scale this falls back to the reference half, which leaves AnchorShift no
  // spare room.
  if (!(s > 0.0)) return {Canvas::kReferenceWidth * 0.5f, Canvas::kReferenceHeight * 0.5f};
  return {static_cast<float>(width * 0.5 / s), static_cast<float>(height * 0.5 / s)};
}

float UiLayout::Screen::SafeInset() const {
  // 2400 by 1080 is about 2.22 and gets the inset; 1920 by 1080 is about 1.78 and gets none.
  return height > 0 && width / static_cast<double>(height) >= kNotchedAspect ? kNotchInset : 0.0f;
}

Vec2 UiLayout::Screen::AnchorShift(Vec2 edge) const {
  const Vec2 half = VisibleHalf();
  // Room beyond the reference area on one side, less the inset. With 100 units to spare and an
  // inset of 48, an edge.x of 1 shifts by 52; if the inset exceeds the room, the shift is zero,
  // not inward.
  const float spareX = std::max(0.0f, half.x - SafeInset() - Canvas::kReferenceWidth * 0.5f);
  const float spareY = std::max(0.0f, half.y - Canvas::kReferenceHeight * 0.5f);
  // Only the sign of the edge matters, not its size.
  const auto side = [](float e) { return e > 0.0f ? 1.0f : (e < 0.0f ? -1.0f : 0.0f); };
  return {side(edge.x) * spareX, side(edge.y) * spareY};
}

// Inverse of ToPixels, with a guard against dividing by a zero scale.
Vec2 UiLayout::Screen::ToReference(Vec2 pixels) const {
  const double s = Scale();
  if (!(s > 0.0)) return {};
  return {static_cast<float>((pixels.x - width * 0.5) / s), static_cast<float>((height * 0.5 - pixels.y) / s)};
}
