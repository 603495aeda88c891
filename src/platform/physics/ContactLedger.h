#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/Vec2.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

class Collider;

// Turns Box2D's contacts into the game's enter and exit events, and hands them out.
//
// Box2D reports one contact per pair of touching shapes: a road chain of 500 edges
// under a rolling wheel begins and ends a contact at every vertex. The game hears
// one event per pair of colliders instead: enter when the first touching contact
// between the two begins, exit when the last one ends. Triggers work the same way.
//
// Begin and End are called by the world's contact listener while Box2D steps, and
// also outside the step when a fixture or body goes (a disabled collider, an
// inactive or destroyed object: its touching contacts end). Deliver, called after
// the step, hands the events out in the order they happened, to the components of
// both colliders' objects and, when a collider sits on a child of its body's object,
// to the body's object too. Events that a callback causes (an object destroyed in
// OnCollisionEnter) are delivered in the same call.
//
// The rules for objects that went away:
//   - an enter whose colliders are no longer both alive is dropped, and so is the
//     matching exit;
//   - a side that never heard the enter hears no exit;
//   - a collision exit whose other collider has been destroyed arrives with
//     otherObject and otherCollider null (the object may be freed already);
//   - a trigger exit whose other collider has been destroyed is not delivered, since
//     OnTriggerExit takes a reference.
class ContactLedger final {
 public:
  struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    Vec2 velocityA;  // of each body at the contact point, m/s
    Vec2 velocityB;
    Vec2 point;      // world units; solid contacts only
  };

  void Begin(const Touch& touch);
  void End(const Touch& touch);
  // The cheap part of Begin and End, for a pair that already touches elsewhere: true
  // when it was only counted (no event), so the caller need not work out the
  // contact's details and call Begin or End.
  bool CountedAnotherTouch(const Collider& a, const Collider& b);
  bool CountedOneTouchLess(const Collider& a, const Collider& b);
  void Deliver(Scene& scene);
  bool IsTouching(const Collider& a, const Collider& b) const;

 private:
  struct Event {
    Scene::ContactPhase phase;
    bool trigger;
    Ref<Collider> a;
    Ref<Collider> b;
    std::uint64_t key;
    bool aIsLow;  // whether a has the lower serial of the pair
    Vec2 velocityA;
    Vec2 velocityB;
    Vec2 point;
  };
  // Which sides of a pair heard the enter: bit 0 the lower serial, bit 1 the higher.
  using SideMask = unsigned;

  static std::uint64_t PairKey(const Collider& a, const Collider& b);
  void DeliverOne(Scene& scene, const Event& event);
  bool DeliverToSide(Scene& scene, const Event& event, bool sideA);

  std::unordered_map<std::uint64_t, int> touching_;
  std::unordered_map<std::uint64_t, SideMask> heard_;
  std::vector<Event> events_;
};
