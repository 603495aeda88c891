#pragma once

#include "common/Vec2.h"

class Collider;
class GameObject;

// What a component hears about a contact between two solid colliders. Delivered
// after the physics step that saw it, once per pair of colliders (a road chain of
// many edges is one collider): enter when the first touching point between the
// two begins, exit when the last one ends.
struct Collision final {
  GameObject* otherObject = nullptr;   // the object on the other side
  Collider* otherCollider = nullptr;   // its collider
  Collider* ownCollider = nullptr;     // the receiving object's collider
  Vec2 relativeVelocity;               // other minus own, world units per second
  Vec2 point;                          // a contact point in world units (enter only)
};
