#pragma once

#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/physics/NativeHandle.h"

class PhysicsWorld;
class Rigidbody2D;

// The base of the 2D joints. A joint lives on an object with a Rigidbody2D (its own
// body) and holds on to a connected body, or to a fixed point of the world when it
// has none.
//
// The joint is made before the first physics step after it is enabled, once both
// bodies have their shapes (a spring's stiffness follows from their masses), and is
// removed when the component is disabled or destroyed: a ragdoll's limb comes off
// when its joint is disabled. When the connected body is destroyed the joint breaks
// for good.
//
// Anchors are points in each body's object's local space. Unless set, the connected
// anchor is where the own anchor lies when the joint is first made.
class Joint2D : public Component {
 public:
  ~Joint2D() override;

  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 local);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 localToConnected);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  // Whether the two bodies' own shapes collide with each other (false unless set).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool collide);

  // Whether Box2D holds the joint now.
  bool IsMade() const { return static_cast<bool>(joint_); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // What a subclass gets to make its Box2D joint from.
  struct Frame {
    NativeWorld world;
    NativeBody bodyA;  // the own body
    NativeBody bodyB;  // the connected body, or the world's ground body
    Vec2 localAnchorA; // in each body's frame (position and rotation, no scale)
    Vec2 localAnchorB;
    float referenceAngleRadians = 0.0f;  // B's rotation minus A's when first made
    bool collideConnected = false;
  };

  Joint2D();
  // Makes the Box2D joint (with this component as its user data) and returns it.
  virtual NativeJoint Make(const Frame& frame) = 0;
  // Before every physics step while the joint is made.
  virtual void BeforeStep() {}
  NativeJoint native() const { return joint_; }
  // Remakes the joint before the next step (after a change Box2D cannot apply).
  void Remake();

 private:
  friend class PhysicsWorld;
  void TryMake();
  void Unmake();
  void OnNativeLost();

  PhysicsWorld* world_ = nullptr;
  NativeJoint joint_;
  Ref<Rigidbody2D> connectedBody_;
  bool hadConnectedBody_ = false;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  bool connectedAnchorKnown_ = false;
  bool enableCollision_ = false;
  bool referenceKnown_ = false;
  float referenceAngle_ = 0.0f;
  bool warnedNoBody_ = false;
};
