/*
 * Keeps materials unique by name through a linear, exact-match lookup that both adding and the
 * scene-wide search go through.
 */
#include "platform/physics/PhysicsMaterials.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterials::Add(const std::string& name, float friction, float bounciness) {
  if (auto known = Get(name)) {
    // Each setter updates the users at once, so they briefly combine the new friction with the old
    // bounciness.
    known->SetFriction(friction);
    known->SetBounciness(bounciness);
    return known;
  }
  return materials_.emplace_back(std::make_shared<PhysicsMaterial2D>(name, friction, bounciness));
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterials::Get(std::string_view name) const {
  for (const auto& material : materials_) {
    if (material->name() == name) return material;
  }
  return nullptr;
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterials::Find(const Scene& scene, std::string_view name) {
  for (GameObject* object : scene.Objects()) {
    for (PhysicsMaterials* materials : object->GetComponents<PhysicsMaterials>()) {
      // A component without the name does not end the search; later ones are still tried.
      if (auto found = materials->Get(name)) return found;
    }
  }
  return nullptr;
}
