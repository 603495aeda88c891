/*
 * Passes each event to the listener, then to the recorder; both live in function-local statics, so
 * they are constructed on first use, even during static initialisation.
 */
#include "platform/scene/GameEvents.h"

namespace GameEvents {
namespace {
Listener& Current() {
  static Listener listener;
  return listener;
}
Listener& Recorder() {
  static Listener recorder;
  return recorder;
}
}  // namespace

void Emit(const std::string& kind, const Fields& fields) {
  if (Current()) Current()(kind, fields);
  if (Recorder()) Recorder()(kind, fields);
}

void SetListener(Listener listener) { Current() = std::move(listener); }

void SetRecorder(Listener recorder) { Recorder() = std::move(recorder); }

}  // namespace GameEvents
