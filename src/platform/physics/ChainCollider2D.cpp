/*
 * Hands the stored points to the base class as one chain shape, and rebuilds the fixtures when
 * they change.
 */
#include "platform/physics/ChainCollider2D.h"

void ChainCollider2D::SetPoints(std::vector<Vec2> leftToRight) {
  points_ = std::move(leftToRight);
  Rebuild();
}

std::vector<ColliderShape> ChainCollider2D::Shapes() const {
  ColliderShape chain;
  chain.kind = ColliderShape::Kind::Chain;
  chain.points = points_;
  return {chain};
}
