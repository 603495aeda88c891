/*
 * Tracks one drag per pointer id, from Down through Move to Up. The map entry holds the view and
 * the last position, so each move passes on just the step since the previous one.
 */
#include "platform/input/ScrollDrags.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"

bool ScrollDrags::Down(const Scene& scene, std::int64_t pointer, Vec2 reference) {
  // A repeated Down first ends the pointer's old drag, so its view gets the EndDrag that matches
  // its BeginDrag.
  Up(pointer);
  // The topmost view under the pointer: later objects draw over earlier ones.
  std::vector<ScrollView*> views = scene.FindObjectsOfType<ScrollView>();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    ScrollView* view = *it;
    const Canvas* canvas = UiLayout::CanvasAbove(view->gameObject());
    if (!canvas || !view->isActiveAndEnabled()) continue;
    if (!UiLayout::Contains(UiLayout::Place(view->gameObject(), *canvas, art_), reference)) continue;
    view->BeginDrag();
    drags_[pointer] = {Ref<ScrollView>(view), reference};
    return true;
  }
  return false;
}

void ScrollDrags::Move(std::int64_t pointer, Vec2 reference) {
  auto found = drags_.find(pointer);
  if (found == drags_.end()) return;
  if (found->second.view) found->second.view->DragBy(reference - found->second.last);
  // The position advances even when the view is gone. From 100 to 110 to 125 the steps are 10 and
  // 15.
  found->second.last = reference;
}

void ScrollDrags::Up(std::int64_t pointer) {
  auto found = drags_.find(pointer);
  if (found == drags_.end()) return;
  if (found->second.view) found->second.view->EndDrag();
  drags_.erase(found);
}
