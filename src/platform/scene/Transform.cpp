/*
 * Computes world position, rotation and scale from local values and the parent chain when they are
 * asked for, and caches them. Setters write only local values; Refresh notices the change by
 * comparing bits and stamps, so nothing has to be told when a local field is written directly.
 * Point conversion walks the chain itself, using a separately cached cosine and sine.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "common/FloatBits.h"
#include "common/Log.h"
#include "platform/scene/GameObject.h"

namespace {
// Every recomputation takes a new number, so no two caches ever share one and a
// child can tell its parent's values changed (or that it has another parent).
std::uint64_t lastStamp = 0;

// The same arithmetic as Rotate() in Vec2.h, with the cosine and sine given.
Vec2 Rotated(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

std::uint64_t Transform::hierarchyGeneration_ = 0;

Transform::LocalBits Transform::CurrentBits() const {
  return {FloatBits(localPosition.x), FloatBits(localPosition.y), FloatBits(localRotation),
          FloatBits(localScale.x), FloatBits(localScale.y)};
}

std::uint64_t Transform::Refresh() const {
  // The parent goes first, so a change anywhere above reaches this stamp. Zero stands for no
  // parent or nothing computed yet, as real stamps start at 1.
  const std::uint64_t parentStamp = parent_ ? parent_->Refresh() : 0;
  const LocalBits bits = CurrentBits();
  if (stamp_ != 0 && parentStamp == cachedParentStamp_ && bits == cachedBits_) return stamp_;
  if (parent_) {
    worldPosition_ = parent_->TransformPoint(localPosition);
    worldRotation_ = parent_->worldRotation_ + localRotation;
    worldScale_ = {parent_->worldScale_.x * localScale.x, parent_->worldScale_.y * localScale.y};
  } else {
    worldPosition_ = localPosition;
    worldRotation_ = localRotation;
    worldScale_ = localScale;
  }
  cachedBits_ = bits;
  cachedParentStamp_ = parentStamp;
  // The new number makes each child recompute when it is next read.
  stamp_ = ++lastStamp;
  return stamp_;
}

void Transform::Turn(float& c, float& s) const {
  const std::uint32_t bits = FloatBits(localRotation);
  if (!turnKnown_ || bits != turnBits_) {
    const float r = Angles::DegToRad(localRotation);
    turnCos_ = std::cos(r);
    turnSin_ = std::sin(r);
    turnBits_ = bits;
    turnKnown_ = true;
    // The reverse turn belongs to the old angle now; Unturn recomputes it when needed.
    unturnKnown_ = false;
  }
  c = turnCos_;
  s = turnSin_;
}

void Transform::Unturn(float& c, float& s) const {
  const std::uint32_t bits = FloatBits(localRotation);
  if (!turnKnown_ || bits != turnBits_) {
    float ignored = 0.0f;
    Turn(ignored, ignored);
  }
  if (!unturnKnown_) {
    const float r = Angles::DegToRad(-localRotation);
    unturnCos_ = std::cos(r);
    unturnSin_ = std::sin(r);
    unturnKnown_ = true;
  }
  c = unturnCos_;
  s = unturnSin_;
}

// Scales, turns, then moves, at each level up to the root. With this transform at (10, 0), turned
// 90 degrees and scaled by 2, the local point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
  float c = 1.0f;
  float s = 0.0f;
  Turn(c, s);
  const Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
  const Vec2 inParent = Rotated(scaled, c, s) + localPosition;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down, in the opposite order: (10, 2) becomes (0, 2), (2, 0),
// then (1, 0). An axis scaled to zero cannot be undone and gives 0.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  float c = 1.0f;
  float s = 0.0f;
  Unturn(c, s);
  const Vec2 unrotated = Rotated(inParent - localPosition, c, s);
  return {localScale.x != 0.0f ? unrotated.x / localScale.x : 0.0f,
          localScale.y != 0.0f ? unrotated.y / localScale.y : 0.0f};
}

Vec2 Transform::position() const {
  Refresh();
  return worldPosition_;
}

void Transform::SetPosition(Vec2 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  // Under a parent at 30 degrees, a world rotation of 90 is stored as 60. The result is not
  // wrapped to a range.
  localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec2 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A transform under itself would make every walk up the chain endless.
  for (const Transform* up = parent; up; up = up->parent_) {
    if (up == this) {
      Log::Error("object \"" + owner_->name + "\" cannot be put under \"" + parent->owner_->name +
                 "\", which is itself or lies under it: refused");
      return;
    }
  }
  // Read before parent_ changes, while they still describe the old place.
  const Vec2 worldPosition = position();
  const float worldRotation = rotation();
  const Vec2 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  stamp_ = 0;
  ++hierarchyGeneration_;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    // The object keeps its size too: a limb torn off a scaled body stays limb-sized.
    const Vec2 parentScale = parent_ ? parent_->lossyScale() : Vec2{1.0f, 1.0f};
    // A world scale of 2 under a parent scaled by 4 is stored as 0.5. A parent scale of zero
    // cannot be divided out, so the world scale is stored as it is.
    localScale = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                  parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y};
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  // Called last, so the owner sees the new parent and the final local values.
  owner_->OnHierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only and gives the first match in the order they were attached.
Transform* Transform::Find(const char* childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name == childName) return child;
  }
  return nullptr;
}
