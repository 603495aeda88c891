/*
 * Ties a saved value to the object it was read from, through a weak pointer that keeps no car or
 * road alive. Derived effects call Save before their change, and write oldVal back only when
 * Restores agrees.
 */
#include "boxes/SavedValueEffect.h"

bool SavedValueEffect::SameTarget(const std::weak_ptr<const void>& target) const {
  // Two empty pointers would pass the owner comparison below as equal, so dead targets are refused
  // first.
  if (target.expired() || savedFrom_.expired()) return false;
  // Neither ordering before the other means the same owner. Addresses are not compared, so a new
  // object at a reused address does not match.
  return !target.owner_before(savedFrom_) && !savedFrom_.owner_before(target);
}

void SavedValueEffect::Save(float value, std::weak_ptr<const void> target) {
  // With 10 saved and the field halved to 5, a second Save leaves oldVal at 10.
  if (holding_ && SameTarget(target)) return;
  oldVal = value;
  savedFrom_ = std::move(target);
  holding_ = true;
}

bool SavedValueEffect::Restores(const std::weak_ptr<const void>& target) {
  const bool same = SameTarget(target);
  // Once the hold has ended, the next Save takes a fresh value; on a mismatch the hold stays.
  if (same) holding_ = false;
  return same;
}
