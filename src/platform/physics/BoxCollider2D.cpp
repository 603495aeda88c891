/*
 * Describes a box as a four-point polygon around the local origin, while the base class adds the
 * offset, scale and rotation.
 */
#include "platform/physics/BoxCollider2D.h"

#include <string>

#include "common/Log.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr float kMinSide = 0.01f;
}

void BoxCollider2D::SetSize(Vec2 size) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(size.x >= kMinSide) || !(size.y >= kMinSide)) {
    Log::Warning(gameObject().name + ": box collider size (" + std::to_string(size.x) + ", " + std::to_string(size.y) +
                 ") is thinner than 1 cm; keeping the old size");
    return;
  }
  size_ = size;
  Rebuild();
}

std::vector<ColliderShape> BoxCollider2D::Shapes() const {
  const Vec2 half = size_ * 0.5f;
  ColliderShape box;
  box.kind = ColliderShape::Kind::Polygon;
  box.points = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  return {box};
}
