/*
 * Reports each drag's start and end once, with dragging_ swallowing repeated calls; DragBy does
 * not look at that flag.
 */
#include "platform/ui/ScrollView.h"

#include "platform/scene/GameObject.h"

void ScrollView::BeginDrag() {
  if (dragging_) return;
  dragging_ = true;
  for (auto& listener : onBeginDrag) listener();
}

void ScrollView::DragBy(Vec2 delta) {
  const Vec2 allowed{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
  contentPosition += allowed;
  // Without a child, only contentPosition moves.
  if (Transform* content = transform().GetChild(0)) content->localPosition += allowed;
}

void ScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  for (auto& listener : onEndDrag) listener();
}
