#pragma once

#include <vector>

#include "platform/physics/Collider.h"

// A disc around the offset. Its radius grows with the larger of the object's scales.
class CircleCollider2D final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float metres);

 protected:
  std::vector<ColliderShape> Shapes() const override;

 private:
  float radius_ = 0.5f;
};
