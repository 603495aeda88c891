#include "boxes/BoxEffect.h"

#include "common/Log.h"
#include "platform/GameEvents.h"

void BoxEffect::Use() {
  Log::Info("Using " + name);
  GameEvents::Emit("boxEffect", {{"effect", name}, {"phase", std::string("use")}});
}

void BoxEffect::CancelUse() {
  Log::Info("CancelUsing " + name);
  GameEvents::Emit("boxEffect", {{"effect", name}, {"phase", std::string("cancel")}});
}
