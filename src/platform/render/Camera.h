#pragma once

#include "common/Vec2.h"
#include "platform/scene/Component.h"

// An orthographic camera: it looks at its object's position and shows `size` world
// units from the centre to the top edge (the width follows the screen's shape).
class Camera final : public Component {
 public:
  float orthographicSize = 7.0f;

  // The camera that draws the scene: the first active one.
  static Camera* Main(const class Scene& scene);

  // Half the height and half the width of the view for a screen shape (width / height).
  Vec2 HalfExtents(float aspect) const { return {orthographicSize * aspect, orthographicSize}; }
};
