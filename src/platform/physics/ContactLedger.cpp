#include "platform/physics/ContactLedger.h"

#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
// A callback that re-enables what another callback disabled can keep a pair flipping
// between exit and enter within one delivery; the rest waits for the next step.
constexpr int kMaxDeliveryRounds = 8;
constexpr unsigned kLowSide = 1u;
constexpr unsigned kHighSide = 2u;
}  // namespace

std::uint64_t ContactLedger::PairKey(const Collider& a, const Collider& b) {
  const std::uint64_t low = a.serial() < b.serial() ? a.serial() : b.serial();
  const std::uint64_t high = a.serial() < b.serial() ? b.serial() : a.serial();
  return (low << 32) | high;
}

void ContactLedger::Begin(const Touch& touch) {
  const std::uint64_t key = PairKey(*touch.a, *touch.b);
  if (++touching_[key] != 1) return;
  events_.push_back({Scene::ContactPhase::Enter, touch.trigger, Ref<Collider>(touch.a), Ref<Collider>(touch.b), key,
                     touch.a->serial() < touch.b->serial(), touch.velocityA, touch.velocityB, touch.point});
}

void ContactLedger::End(const Touch& touch) {
  const std::uint64_t key = PairKey(*touch.a, *touch.b);
  auto found = touching_.find(key);
  if (found == touching_.end()) return;
  if (--found->second > 0) return;
  touching_.erase(found);
  events_.push_back({Scene::ContactPhase::Exit, touch.trigger, Ref<Collider>(touch.a), Ref<Collider>(touch.b), key,
                     touch.a->serial() < touch.b->serial(), touch.velocityA, touch.velocityB, Vec2{}});
}

bool ContactLedger::CountedAnotherTouch(const Collider& a, const Collider& b) {
  auto found = touching_.find(PairKey(a, b));
  if (found == touching_.end()) return false;
  ++found->second;
  return true;
}

bool ContactLedger::CountedOneTouchLess(const Collider& a, const Collider& b) {
  auto found = touching_.find(PairKey(a, b));
  if (found == touching_.end()) return true;  // End would ignore it too
  if (found->second <= 1) return false;
  --found->second;
  return true;
}

bool ContactLedger::IsTouching(const Collider& a, const Collider& b) const {
  return touching_.contains(PairKey(a, b));
}

void ContactLedger::Deliver(Scene& scene) {
  std::vector<Event> batch;
  for (int round = 0; round < kMaxDeliveryRounds && !events_.empty(); ++round) {
    batch.clear();
    batch.swap(events_);
    for (const Event& event : batch) DeliverOne(scene, event);
  }
}

void ContactLedger::DeliverOne(Scene& scene, const Event& event) {
  const SideMask sideA = event.aIsLow ? kLowSide : kHighSide;
  const SideMask sideB = event.aIsLow ? kHighSide : kLowSide;
  if (event.phase == Scene::ContactPhase::Enter) {
    if (!event.a || !event.b) return;
    SideMask heard = 0;
    if (DeliverToSide(scene, event, true)) heard |= sideA;
    // A's callbacks may have destroyed B (or A): then B's side never hears of it.
    if (event.a && event.b && DeliverToSide(scene, event, false)) heard |= sideB;
    if (heard != 0) heard_[event.key] |= heard;
    return;
  }
  auto found = heard_.find(event.key);
  if (found == heard_.end()) return;
  const SideMask heard = found->second;
  heard_.erase(found);
  if ((heard & sideA) != 0) DeliverToSide(scene, event, true);
  if ((heard & sideB) != 0) DeliverToSide(scene, event, false);
}

bool ContactLedger::DeliverToSide(Scene& scene, const Event& event, bool sideA) {
  Collider* own = (sideA ? event.a : event.b).get();
  Collider* other = (sideA ? event.b : event.a).get();
  if (!own) return false;
  if (event.trigger && !other) return false;

  // The collider's object hears it, and so does its body's object when that is an
  // ancestor (the car body hears what its child shapes touch).
  Ref<GameObject> receivers[2] = {&own->gameObject(), nullptr};
  if (Rigidbody2D* body = own->attachedRigidbody(); body && &body->gameObject() != &own->gameObject()) {
    receivers[1] = &body->gameObject();
  }
  if (!receivers[0]->activeInHierarchy()) return false;

  Collision collision;
  collision.otherCollider = other;
  collision.otherObject = other ? &other->gameObject() : nullptr;
  collision.ownCollider = own;
  collision.relativeVelocity = sideA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
  collision.point = event.point;
  for (const Ref<GameObject>& receiver : receivers) {
    if (!receiver) continue;
    if (event.trigger) {
      // The other collider may have been destroyed by the first receiver.
      if (Collider* stillThere = (sideA ? event.b : event.a).get()) scene.DeliverTrigger(*receiver, event.phase, *stillThere);
    } else {
      scene.DeliverCollision(*receiver, event.phase, collision);
    }
  }
  return true;
}
