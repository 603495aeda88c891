#pragma once

#include <functional>
#include <vector>

#include "common/Vec2.h"
#include "platform/scene/Component.h"

// A horizontal scroll view: its content (the first child) moves with a drag.
// Listeners hear the start and the end of every drag (the garage carousel snaps on
// the end).
class ScrollView final : public Component {
 public:
  Vec2 contentPosition;        // reference-resolution pixels
  bool horizontal = true;
  bool vertical = false;

  std::vector<std::function<void()>> onBeginDrag;
  std::vector<std::function<void()>> onEndDrag;

  void BeginDrag();
  // Moves the content by a drag delta (only along the allowed axes).
  void DragBy(Vec2 delta);
  void EndDrag();
  bool isDragging() const { return dragging_; }

 private:
  bool dragging_ = false;
};
