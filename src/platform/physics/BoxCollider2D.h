#pragma once

#include <vector>

#include "platform/physics/Collider.h"

// A rectangle centred on the offset, in the object's local space.
class BoxCollider2D final : public Collider {
 public:
  Vec2 size() const { return size_; }
  // Metres; each side at least 1 cm (a thinner box is a data error: logged, kept out
  // of the world).
  void SetSize(Vec2 size);

 protected:
  std::vector<ColliderShape> Shapes() const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};
