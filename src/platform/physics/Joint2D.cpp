/*
 * Builds and tears down the Box2D joint behind a component. Setters only change fields and destroy
 * the current joint; TryMake builds a new one from those fields the next time it is called,
 * through the subclass's Make. The automatically found connected anchor and the reference angle
 * are remembered between builds, so a rebuilt joint keeps its first pose unless a setter has
 * cleared them.
 */
#include "platform/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

Joint2D::Joint2D() = default;
Joint2D::~Joint2D() = default;

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_.Reset(body);
  // Tells a connected body that was destroyed, which keeps TryMake from building, from a
  // deliberate null, which pins the joint to the world.
  hadConnectedBody_ = body != nullptr;
  if (autoConnectedAnchor_) connectedAnchorKnown_ = false;
  referenceKnown_ = false;
  Remake();
}

void Joint2D::SetAnchor(Vec2 local) {
  anchor_ = local;
  if (autoConnectedAnchor_) connectedAnchorKnown_ = false;
  Remake();
}

void Joint2D::SetConnectedAnchor(Vec2 localToConnected) {
  connectedAnchor_ = localToConnected;
  autoConnectedAnchor_ = false;
  connectedAnchorKnown_ = true;
  Remake();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConnectedAnchor_ = automatic;
  if (automatic) connectedAnchorKnown_ = false;
  Remake();
}

void Joint2D::SetEnableCollision(bool collide) {
  enableCollision_ = collide;
  Remake();
}

void Joint2D::OnEnable() {
  world_ = &PhysicsWorld::Of(scene());
  world_->AddJoint(*this);
}

void Joint2D::OnDisable() {
  Unmake();
  if (world_) world_->RemoveJoint(*this);
}

void Joint2D::OnDestroy() { OnDisable(); }

void Joint2D::Remake() { Unmake(); }

void Joint2D::Unmake() {
  if (joint_ && world_) world_->native().Get<b2World>()->DestroyJoint(joint_.Get<b2Joint>());
  joint_.Reset();
}

// Box2D destroys a body's joints with the body, so the handle is only dropped; DestroyJoint here
// would free the joint twice.
void Joint2D::OnNativeLost() { joint_.Reset(); }

void Joint2D::TryMake() {
  if (joint_ || !world_) return;
  Rigidbody2D* own = gameObject().GetComponent<Rigidbody2D>();
  Rigidbody2D* other = connectedBody_.get();
  if (!own || other == own) {
    if (!warnedNoBody_) {
      Log::Warning(gameObject().name + (own ? ": a joint cannot connect its body to itself" : ": a joint needs a Rigidbody2D on its object"));
    }
    warnedNoBody_ = true;
    return;
  }
  // A connected body that has been destroyed leaves the joint broken, not pinned to the world.
  if (!other && hadConnectedBody_) return;

  Frame frame;
  frame.world = world_->native();
  frame.bodyA = own->EnsureBody();
  own->ApplyMassIfDirty();
  frame.bodyB = other ? other->EnsureBody() : world_->groundBody();
  if (other) other->ApplyMassIfDirty();

  const Transform& ownFrame = own->transform();
  const Vec2 worldAnchor = transform().TransformPoint(anchor_);
  // Box2D bodies have no scale, so the scaled world offset is only rotated back: anchor (1, 0) on
  // an object at scale 2 becomes (2, 0).
  frame.localAnchorA = Rotate(worldAnchor - ownFrame.position(), -ownFrame.rotation());
  if (autoConnectedAnchor_ && !connectedAnchorKnown_) {
    connectedAnchor_ = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    connectedAnchorKnown_ = true;
  }
  if (other) {
    const Transform& otherFrame = other->transform();
    frame.localAnchorB =
        Rotate(otherFrame.TransformPoint(connectedAnchor_) - otherFrame.position(), -otherFrame.rotation());
  } else {
    frame.localAnchorB = connectedAnchor_;  // the ground body sits at the origin
  }
  if (!referenceKnown_) {
    // Taken once, so a joint remade after the bodies have turned still counts its angle from the
    // first pose.
    referenceAngle_ = (other ? other->transform().rotation() : 0.0f) - ownFrame.rotation();
    referenceKnown_ = true;
  }
  frame.referenceAngleRadians = Angles::DegToRad(referenceAngle_);
  frame.collideConnected = enableCollision_;
  joint_ = Make(frame);
}
