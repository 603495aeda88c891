#pragma once

#include "common/Vec2.h"

class Collider;

// The nearest collider a ray met.
struct RaycastHit2D final {
  Collider* collider = nullptr;
  Vec2 point;            // world units
  Vec2 normal;           // unit length, pointing away from the surface hit
  float distance = 0.0f; // from the ray's origin, world units
};
