#include "platform/ui/ScrollView.h"

void ScrollView::BeginDrag() {
  if (dragging_) return;
  dragging_ = true;
  for (auto& listener : onBeginDrag) listener();
}

void ScrollView::DragBy(Vec2 delta) {
  if (horizontal) contentPosition.x += delta.x;
  if (vertical) contentPosition.y += delta.y;
}

void ScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  for (auto& listener : onEndDrag) listener();
}
