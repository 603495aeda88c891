#include "platform/render/DebugUi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/ArtLibrary.h"
#include "platform/render/DebugMapping.h"
#include "platform/render/DebugObjects.h"
#include "platform/render/DebugPainter.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Sizes in reference pixels by what an element is for: the debug view draws boxes,
// not the art, so that a gauge or a button reads the same whatever its sprite.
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

constexpr Color Rgba(int r, int g, int b, int a) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
constexpr Color kUiOutline = Rgba(16, 20, 32, 220);
constexpr Color kSliderTrack = Rgba(16, 20, 32, 140);
constexpr Color kSliderFill = Rgba(255, 208, 64, 240);
constexpr Color kButtonFrame = Rgba(255, 255, 255, 70);
constexpr Color kButtonHeld = Rgba(255, 214, 40, 255);
constexpr Color kButtonDisabled = Rgba(110, 110, 110, 150);
constexpr Color kDarkCaption = Rgba(16, 20, 32, 255);
constexpr Color kLightCaption = Rgba(255, 255, 255, 255);

// A rectangle of the UI turned about its pivot, in pixels. The box spans from..to in
// the element's own frame (reference pixels, before its scale).
std::vector<Vec2> UiBox(const UiLayout::Screen& screen, const UiLayout::Placement& at, Vec2 from, Vec2 to) {
  const std::array<Vec2, 4> corners{{{from.x, from.y}, {to.x, from.y}, {to.x, to.y}, {from.x, to.y}}};
  std::vector<Vec2> out;
  out.reserve(corners.size());
  for (const Vec2 corner : corners) {
    out.push_back(screen.ToPixels(at.pivot + Rotate({corner.x * at.scale.x, corner.y * at.scale.y}, at.rotation)));
  }
  return out;
}

bool HasImageChild(const GameObject& object) {
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& child = t.GetChild(i)->gameObject();
    if (UiLayout::Shown(child) && DebugObjects::ActiveImage(child)) return true;
  }
  return false;
}

// What an image is for decides its size.
enum class ImageRole {
  Plain,
  ButtonFace,
  Overlay,  // on a button's face, such as a reload shade filling up
  Dial,     // an image with an image on it
  Needle,   // the image on a dial
};

ImageRole RoleOf(const GameObject& object) {
  if (DebugObjects::ActiveButton(object)) return ImageRole::ButtonFace;
  if (const Transform* parent = object.transform().parent()) {
    const GameObject& under = parent->gameObject();
    if (UiLayout::Shown(under) && DebugObjects::ActiveImage(under)) {
      return DebugObjects::ActiveButton(under) ? ImageRole::Overlay : ImageRole::Needle;
    }
  }
  return HasImageChild(object) ? ImageRole::Dial : ImageRole::Plain;
}

void DrawUiObject(DebugPainter& painter, FontSet* fonts, const GameObject& object, const Canvas& canvas,
                  const UiLayout::Screen& screen) {
  const UiLayout::Placement placement = UiLayout::Place(object, canvas, ArtLibrary::Default());
  const Vec2 centre = screen.ToPixels(placement.pivot);
  if (!std::isfinite(placement.pivot.x) || !std::isfinite(placement.pivot.y) ||
      !DebugMapping::InReach(centre.x, centre.y, painter.width(), painter.height())) {
    return;
  }
  const double scale = screen.Scale();
  const float outline = std::max(1.0f, static_cast<float>(scale * 1.5));
  const auto box = [&](Vec2 from, Vec2 to) { return UiBox(screen, placement, from, to); };

  const Image* image = DebugObjects::ActiveImage(object);
  const Button* button = DebugObjects::ActiveButton(object);
  Color face = kButtonFrame;
  float side = 0.0f;

  if (image) {
    face = DebugPainter::Drawable(image->color, kUiOpacity);
    const ImageRole role = RoleOf(object);
    if (role == ImageRole::Needle) {
      // Pointing along its own y axis: a gauge's transform rotation is where it points.
      const std::vector<Vec2> bar = box({-kNeedleWidth * 0.5f, 0.0f}, {kNeedleWidth * 0.5f, kNeedleLength});
      // A dark edge and hub: a needle is usually as light as the dial under it.
      painter.Polyline(bar, outline * 2.0f, kUiOutline, true);
      painter.Convex(bar, face);
      painter.Convex(box({-kNeedleWidth, -kNeedleWidth}, {kNeedleWidth, kNeedleWidth}), kUiOutline);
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

  const std::vector<const Text*> texts = DebugObjects::ActiveTexts(object);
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
      const FontSet::Mask mask = fonts->Render(object.name, DebugPixelSize(kCaptionSize * scale));
      painter.Mask(mask, static_cast<int>(std::lround(centre.x - mask.width * 0.5)),
                   static_cast<int>(std::lround(centre.y - mask.height * 0.5)),
                   DebugPainter::IsLight(face) || std::lround(face.a * 255.0f) < 128 ? kDarkCaption : kLightCaption);
    }
  }

  for (const Text* label : texts) {
    painter.Label(fonts, label->text, DebugPixelSize(label->fontSize * scale * std::fabs(placement.scale.y)),
                  centre.x, centre.y, DebugPainter::Drawable(label->color));
  }
}

}  // namespace

void DrawDebugUi(DebugPainter& painter, FontSet* fonts, const Scene& scene) {
  const UiLayout::Screen screen{painter.width(), painter.height()};
  // Anchored elements move with the screen they are placed on: this image's, for
  // as long as it is drawn, then the window's again.
  const UiLayout::Screen shown = UiLayout::CurrentScreen();
  UiLayout::SetScreen(screen);
  // Creation order is the hierarchy's order: a gauge's needle comes after its dial.
  for (const GameObject* object : scene.Objects()) {
    if (!UiLayout::Shown(*object)) continue;
    const Canvas* canvas = UiLayout::CanvasAbove(*object);
    if (!canvas || !canvas->enabled()) continue;
    DrawUiObject(painter, fonts, *object, *canvas, screen);
  }
  UiLayout::SetScreen(shown);
}
