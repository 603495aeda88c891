#pragma once

#include <string>

#include "common/Color.h"
#include "common/Vec2.h"
#include "platform/scene/Component.h"

// A sprite drawn at its object's transform. The sprite is named (the presentation
// draws it from its shape description); `size` is the sprite's size in world units
// at scale 1, which is what its bounds are made of.
class SpriteRenderer final : public Component {
 public:
  std::string sprite;
  Vec2 size{1.0f, 1.0f};
  Color color;
  int sortingOrder = 0;  // higher draws over lower

  // The sprite's axis-aligned bounds in the world (rotation is not taken into account:
  // backgrounds and pieces that ask for bounds are upright).
  struct Bounds {
    Vec2 center;
    Vec2 size;
  };
  Bounds bounds() const;
};
