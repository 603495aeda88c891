#pragma once

#include <cstdint>
#include <vector>

#include "common/Vec2.h"

class GameObject;

// Position, rotation about z (degrees, counter-clockwise) and scale of a scene
// object, relative to its parent. World values combine the parents' values.
//
// The world values are cached: game code writes the local fields directly, so the
// cache is checked against them (and against the parent's cache) on every read
// instead of being told of changes. A read of an unchanged transform costs a few
// comparisons up the parent chain rather than a sine and a cosine per level, and
// gives exactly the numbers the full computation gives.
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

  // Changes whenever the world position, rotation or scale may have changed (a local
  // field here or up the parent chain written, a new parent); while it stays the same
  // they are the same. Lets a reader skip a transform that has not moved.
  std::uint64_t poseStamp() const { return Refresh(); }
  // The world position and rotation and their stamp, in one look up the chain.
  struct WorldPose {
    Vec2 position;
    float rotation;
    std::uint64_t stamp;
  };
  WorldPose worldPose() const {
    const std::uint64_t stamp = Refresh();
    return {worldPosition_, worldRotation_, stamp};
  }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale when keepWorld is true. A parent
  // that is this transform or lies under it is refused with an error line.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // The child of that name (direct children only), or nullptr.
  Transform* Find(const char* childName) const;

  GameObject& gameObject() const { return *owner_; }

  // Changes whenever any transform anywhere gets another parent or loses one; lets
  // a holder of a parents-first order know when to check it again.
  static std::uint64_t hierarchyGeneration() { return hierarchyGeneration_; }

 private:
  friend class GameObject;

  // The local fields by their bits: -0 against 0, or a NaN, counts as a change too.
  struct LocalBits {
    std::uint32_t x, y, rotation, scaleX, scaleY;
    bool operator==(const LocalBits&) const = default;
  };
  LocalBits CurrentBits() const;
  // Brings the cached world values up to date; returns their stamp.
  std::uint64_t Refresh() const;
  // Cosine and sine of localRotation (turn) and of its negation (unturn).
  void Turn(float& c, float& s) const;
  void Unturn(float& c, float& s) const;

  static std::uint64_t hierarchyGeneration_;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable LocalBits cachedBits_{};
  mutable std::uint64_t cachedParentStamp_ = 0;
  mutable std::uint64_t stamp_ = 0;  // 0: nothing cached
  mutable Vec2 worldPosition_;
  mutable float worldRotation_ = 0.0f;
  mutable Vec2 worldScale_;
  mutable std::uint32_t turnBits_ = 0;
  mutable bool turnKnown_ = false;
  mutable bool unturnKnown_ = false;
  mutable float turnCos_ = 1.0f;
  mutable float turnSin_ = 0.0f;
  mutable float unturnCos_ = 1.0f;
  mutable float unturnSin_ = 0.0f;
};
