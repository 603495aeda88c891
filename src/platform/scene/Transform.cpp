#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

Vec2 Transform::TransformPoint(Vec2 local) const {
  const Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
  const Vec2 inParent = Rotate(scaled, localRotation) + localPosition;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec2 unrotated = Rotate(inParent - localPosition, -localRotation);
  return {localScale.x != 0.0f ? unrotated.x / localScale.x : 0.0f,
          localScale.y != 0.0f ? unrotated.y / localScale.y : 0.0f};
}

Vec2 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec2 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

void Transform::SetRotation(float worldDegrees) {
  localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec2 Transform::lossyScale() const {
  if (!parent_) return localScale;
  const Vec2 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y};
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  const Vec2 worldPosition = position();
  const float worldRotation = rotation();
  const Vec2 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    // The object keeps its size too: a limb torn off a scaled body stays limb-sized.
    const Vec2 parentScale = parent_ ? parent_->lossyScale() : Vec2{1.0f, 1.0f};
    localScale = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                  parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y};
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  owner_->OnHierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(const char* childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name == childName) return child;
  }
  return nullptr;
}
