#pragma once

#include <vector>

#include "common/Vec2.h"

class GameObject;

// Position, rotation about z (degrees, counter-clockwise) and scale of a scene
// object, relative to its parent. World values combine the parents' values.
class Transform final {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec2 localPosition;
  float localRotation = 0.0f;  // degrees
  Vec2 localScale{1.0f, 1.0f};

  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;  // degrees
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const;

  // Maps a point between this object's local space and the world.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale when keepWorld is true.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // The child of that name (direct children only), or nullptr.
  Transform* Find(const char* childName) const;

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};
