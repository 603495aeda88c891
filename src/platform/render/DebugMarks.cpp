/*
 * Works in two passes. The first walks the scene, gathers objects into marks by pixel and draws
 * their text labels at once, noting how high those reach. The second draws the crosses and stacks
 * the names, which has to wait until each mark knows its full list of names and its highest label.
 */
#include "platform/render/DebugMarks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DebugObjects.h"
#include "platform/render/DebugPainter.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontSet.h"
#include "platform/ui/Text.h"

namespace {

constexpr Color kCross{190 / 255.0f, 24 / 255.0f, 32 / 255.0f, 1.0f};
constexpr Color kName{24 / 255.0f, 30 / 255.0f, 48 / 255.0f, 1.0f};

// One cross, shared by the objects on its pixel. labelTop is the smallest y that a label's backing
// reaches, and is empty if none was drawn.
struct Mark {
  int x;
  int y;
  std::optional<int> labelTop;
  std::vector<const GameObject*> named;
  bool small = true;
};

}  // namespace

void DrawDebugMarks(DebugPainter& painter, FontSet* fonts, const Scene& scene, const DebugMapping& map,
                    const Camera* viewCamera) {
  const int width = painter.width();
  const int height = painter.height();
  std::vector<Mark> marks;
  // The managers all sit at the origin: one cross for them, their names stacked.
  std::map<std::pair<int, int>, std::size_t> byPixel;
  for (const GameObject* object : scene.Objects()) {
    if (!UiLayout::Shown(*object) || UiLayout::CanvasAbove(*object)) continue;
    if (viewCamera && &viewCamera->gameObject() == object) continue;  // it is the centre of the picture
    const bool grouping = object->components().empty() && object->transform().childCount() > 0;
    if (grouping || DebugObjects::HasActiveCollider(*object) || DebugObjects::HasActiveSprite(*object)) continue;
    const Vec2 p = object->transform().position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const double px = map.X(p.x);
    const double py = map.Y(p.y);
    // Must precede the integer conversions below, which a far-off position could overflow.
    if (!DebugMapping::InReach(px, py, width, height)) continue;
    const auto key = std::make_pair(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
    // A new pixel is stored with the index its mark is about to take, while a known pixel keeps
    // its old one. Indices stay good when the vector grows; pointers would not.
    auto [at, added] = byPixel.try_emplace(key, marks.size());
    if (added) marks.push_back(Mark{key.first, key.second, std::nullopt, {}, true});
    Mark& mark = marks[at->second];

    if (DebugObjects::Named(*object)) {
      // One named object is enough to enlarge the shared cross, even if its name is empty.
      mark.small = false;
      if (!object->name.empty()) mark.named.push_back(object);
    }
    for (const Text* label : DebugObjects::ActiveTexts(*object)) {
      if (!fonts) break;
      const std::optional<int> top = painter.Label(fonts, label->text, DebugScaledSize(label->fontSize, height), px,
                                                   py, DebugPainter::Drawable(label->color));
      if (top) mark.labelTop = std::min(mark.labelTop.value_or(*top), *top);
    }
  }

  const int nameSize = DebugScaledSize(13.0, height);
  for (const Mark& mark : marks) {
    // Whole pixels keep the two bars of the cross the same width wherever it lands.
    const auto cx = static_cast<float>(mark.x);
    const auto cy = static_cast<float>(mark.y);
    const float arm = mark.small ? 4.0f : 6.0f;
    // Each bar is two pixels thick and spans twice the arm plus one: 9 pixels for a small mark, 13
    // for a large one.
    painter.Rect(cx - arm, cy - 1.0f, cx + arm + 1.0f, cy + 1.0f, kCross);
    painter.Rect(cx - 1.0f, cy - arm, cx + 1.0f, cy + arm + 1.0f, kCross);
    if (!fonts) continue;
    // Above the object's own label rather than across its text; the first made on top.
    int bottom = std::min(mark.y - 1, mark.labelTop.value_or(mark.y) - 1);
    // Names are placed from the bottom up, so going backwards leaves the first one on top.
    for (auto it = mark.named.rbegin(); it != mark.named.rend(); ++it) {
      const FontSet::Mask mask = fonts->Render((*it)->name, nameSize);
      painter.Mask(mask, mark.x + 8, bottom - mask.height, kName);
      bottom -= mask.height;
    }
  }
}
