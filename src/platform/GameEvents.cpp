/*
 * Hands each emitted event straight to the one listener held here; while none is set, events are
 * dropped.
 */
#include "platform/GameEvents.h"

namespace GameEvents {
namespace {
Listener& Current() {
  static Listener listener;
  return listener;
}
}  // namespace

void Emit(const std::string& kind, const Fields& fields) {
  if (Current()) Current()(kind, fields);
}

void SetListener(Listener listener) { Current() = std::move(listener); }

}  // namespace GameEvents
