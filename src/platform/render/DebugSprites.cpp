/*
 * Collects the enabled sprites of shown objects outside any canvas, sorts them by sortingOrder and
 * paints each one's bounds as a plain rectangle. Sorting needs the whole list first, so gathering
 * and painting are separate passes over borrowed pointers that last just for this call.
 */
#include "platform/render/DebugSprites.h"

#include <algorithm>
#include <vector>

#include "platform/render/DebugPainter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void DrawDebugSprites(DebugPainter& painter, const Scene& scene, const DebugMapping& map) {
  std::vector<const SpriteRenderer*> sprites;
  for (const GameObject* object : scene.Objects()) {
    if (!UiLayout::Shown(*object) || UiLayout::CanvasAbove(*object)) continue;
    for (const SpriteRenderer* sprite : object->GetComponents<SpriteRenderer>()) {
      if (sprite->enabled()) sprites.push_back(sprite);
    }
  }
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (const SpriteRenderer* sprite : sprites) {
    const SpriteRenderer::Bounds bounds = sprite->bounds();
    const Vec2 half = bounds.size * 0.5f;
    // World y grows upward and image rows grow downward, so the corner with the larger world y
    // becomes the top of the rectangle.
    const Vec2 topLeft = map({bounds.center.x - half.x, bounds.center.y + half.y});
    const Vec2 bottomRight = map({bounds.center.x + half.x, bounds.center.y - half.y});
    painter.Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, DebugPainter::Drawable(sprite->color));
  }
}
