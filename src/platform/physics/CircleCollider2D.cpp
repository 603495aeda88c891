/*
 * Describes a disc at the local origin, while the base class adds the offset and scales the
 * radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <string>

#include "common/Log.h"
#include "platform/scene/GameObject.h"

void CircleCollider2D::SetRadius(float metres) {
  // The negated test refuses NaN as well as zero and negative values.
  if (!(metres > 0.0f)) {
    Log::Warning(gameObject().name + ": circle collider radius must be above 0, not " + std::to_string(metres) +
                 "; keeping the old radius");
    return;
  }
  radius_ = metres;
  Rebuild();
}

std::vector<ColliderShape> CircleCollider2D::Shapes() const {
  ColliderShape circle;
  circle.kind = ColliderShape::Kind::Circle;
  circle.radius = radius_;
  return {circle};
}
