#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/physics/PhysicsMaterial2D.h"

class Scene;

// The named physics materials of a scene (or of a template), on any object. Colliders
// name their material in the scene data and get the shared object when the build
// resolves references.
class PhysicsMaterials final : public Component {
 public:
  // Adds a material; one of that name already here takes the new values instead,
  // so colliders that use it keep sharing it.
  std::shared_ptr<PhysicsMaterial2D> Add(const std::string& name, float friction, float bounciness);
  std::shared_ptr<PhysicsMaterial2D> Get(std::string_view name) const;
  const std::vector<std::shared_ptr<PhysicsMaterial2D>>& materials() const { return materials_; }

  // The material of that name on the first PhysicsMaterials of the scene that has one
  // (objects in creation order, inactive ones too); nullptr when none has.
  static std::shared_ptr<PhysicsMaterial2D> Find(const Scene& scene, std::string_view name);

 private:
  std::vector<std::shared_ptr<PhysicsMaterial2D>> materials_;
};
