#include "platform/render/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

const Canvas* UiLayout::CanvasAbove(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

bool UiLayout::Shown(const GameObject& object) { return !object.IsDestroyed() && object.activeInHierarchy(); }

UiLayout::Placement UiLayout::Place(const GameObject& object, const Canvas& canvas, const ArtLibrary& art) {
  Placement placement;
  const Transform& canvasTransform = canvas.transform();
  placement.pivot = canvasTransform.InverseTransformPoint(object.transform().position());
  placement.rotation = object.transform().rotation() - canvasTransform.rotation();
  placement.scale = object.transform().lossyScale();
  const Vec2 canvasScale = canvasTransform.lossyScale();
  if (canvasScale.x != 0.0f) placement.scale.x /= canvasScale.x;
  if (canvasScale.y != 0.0f) placement.scale.y /= canvasScale.y;

  const Image* image = object.GetComponent<Image>();
  const Button* button = object.GetComponent<Button>();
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
  const Vec2 local = Rotate(point - placement.pivot, -placement.rotation);
  // Unit-box coordinates of the point, with the pivot's offset undone.
  const Vec2 unit{local.x / (placement.size.x * placement.scale.x) + placement.pivotInBox.x,
                  local.y / (placement.size.y * placement.scale.y) + placement.pivotInBox.y};
  if (!std::isfinite(unit.x) || !std::isfinite(unit.y)) return false;
  if (placement.round) return unit.x * unit.x + unit.y * unit.y <= 0.25f;
  return std::fabs(unit.x) <= 0.5f && std::fabs(unit.y) <= 0.5f;
}

Button* UiLayout::ButtonAt(const Scene& scene, Vec2 point, const ArtLibrary& art) {
  const std::vector<Button*> buttons = scene.FindObjectsOfType<Button>();
  // Later objects are drawn over earlier ones, so the last hit is the one seen.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    Button* button = *it;
    if (!button->enabled() || !button->interactable) continue;
    const Canvas* canvas = CanvasAbove(button->gameObject());
    if (!canvas || !canvas->enabled()) continue;
    if (Contains(Place(button->gameObject(), *canvas, art), point)) return button;
  }
  return nullptr;
}

double UiLayout::Screen::Scale() const {
  return std::min(width / static_cast<double>(Canvas::kReferenceWidth),
                  height / static_cast<double>(Canvas::kReferenceHeight));
}

Vec2 UiLayout::Screen::ToPixels(Vec2 reference) const {
  const double s = Scale();
  return {static_cast<float>(width * 0.5 + reference.x * s), static_cast<float>(height * 0.5 - reference.y * s)};
}

Vec2 UiLayout::Screen::ToReference(Vec2 pixels) const {
  const double s = Scale();
  if (!(s > 0.0)) return {};
  return {static_cast<float>((pixels.x - width * 0.5) / s), static_cast<float>((height * 0.5 - pixels.y) / s)};
}
