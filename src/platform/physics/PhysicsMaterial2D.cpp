/*
 * Cleans surface values before storing them, then has each registered collider re-apply the
 * material after a change. The user list holds plain pointers, so a collider must be removed
 * before it dies.
 */
#include "platform/physics/PhysicsMaterial2D.h"

#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "platform/physics/Collider.h"

namespace {
// NaN fails the comparison and infinity the finite check, so both become 0, as -0.5 does.
float NonNegative(float value, const std::string& material, const char* what) {
  if (value >= 0.0f && std::isfinite(value)) return value;
  Log::Warning("physics material " + material + ": " + what + " " + std::to_string(value) + " is below 0; using 0");
  return 0.0f;
}
}  // namespace

// name_ is declared first in the class, so it is already set when the warnings use it.
PhysicsMaterial2D::PhysicsMaterial2D(std::string name, float friction, float bounciness)
    : name_(std::move(name)),
      friction_(NonNegative(friction, name_, "friction")),
      bounciness_(NonNegative(bounciness, name_, "bounciness")) {}

PhysicsMaterial2D::~PhysicsMaterial2D() = default;

void PhysicsMaterial2D::SetFriction(float friction) {
  friction_ = NonNegative(friction, name_, "friction");
  UpdateUsers();
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
  bounciness_ = NonNegative(bounciness, name_, "bounciness");
  UpdateUsers();
}

void PhysicsMaterial2D::AddUser(Collider& collider) {
  if (std::find(users_.begin(), users_.end(), &collider) == users_.end()) users_.push_back(&collider);
}

void PhysicsMaterial2D::RemoveUser(Collider& collider) { std::erase(users_, &collider); }

void PhysicsMaterial2D::UpdateUsers() {
  // ApplyMaterial must not add or remove users here, since that could invalidate the loop's
  // iterators.
  for (Collider* user : users_) user->ApplyMaterial();
}
