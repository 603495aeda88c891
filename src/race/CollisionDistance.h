#pragma once

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BoxCollider2D;
class CarController;

// Switches a box's collider on only while the driven car is near (below 300 world
// units), refreshed every half second: far boxes cost the physics nothing.
class CollisionDistance final : public Component {
 public:
  CollisionDistance();

  static constexpr float kNearDistance = 300.0f;

  Ref<BoxCollider2D> col;
  Ref<CarController> car;
  int carID = 0;
  Vec2 carPoint;

  void Start() override;
  void GetCarCol();
  void EnableBoxes();
};
