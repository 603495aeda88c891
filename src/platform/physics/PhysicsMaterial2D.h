#pragma once

#include <string>
#include <vector>

class Collider;

// Surface values shared by many colliders (the road, the tyres). Changing one
// reaches every collider that uses it at once, touching contacts included: a box
// resting on a road starts to slide in the next step when the road's friction drops.
// Made and named by the scene's PhysicsMaterials; colliders hold it by shared_ptr.
class PhysicsMaterial2D final {
 public:
  explicit PhysicsMaterial2D(std::string name = {}, float friction = kDefaultFriction, float bounciness = 0.0f);
  ~PhysicsMaterial2D();
  PhysicsMaterial2D(const PhysicsMaterial2D&) = delete;
  PhysicsMaterial2D& operator=(const PhysicsMaterial2D&) = delete;

  // What a collider without a material uses.
  static constexpr float kDefaultFriction = 0.4f;

  const std::string& name() const { return name_; }
  // Coulomb friction, 0 and up. Two surfaces in contact use the geometric mean.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  // Restitution, 0 (no bounce) and up. Two surfaces use the larger.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

 private:
  friend class Collider;
  void AddUser(Collider& collider);
  void RemoveUser(Collider& collider);
  void UpdateUsers();

  std::string name_;
  float friction_;
  float bounciness_;
  std::vector<Collider*> users_;
};
