#pragma once

#include "common/Vec2.h"
#include "platform/scene/Component.h"

// Pins a UI element (and what it holds) to an edge or corner of the screen. Its
// position stays written for the 1280 x 720 reference frame; on a wider or taller
// screen the element moves by as much as that edge moved, and on a screen shaped
// like a notched phone's it keeps clear of the side margins (the safe area).
class Anchor final : public Component {
 public:
  // -1 the left or bottom edge, 1 the right or top edge, 0 the centre line.
  Vec2 edge;
};
