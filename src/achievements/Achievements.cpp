#include "achievements/Achievements.h"

#include "platform/GameEvents.h"

Instance<Achievements> Achievements::instance;

// Out of line: 24 definitions of 36 texts each are not rebuilt in every includer.
Achievements::Achievements() = default;
Achievements::~Achievements() = default;

void Achievements::Awake() { instance.Publish(this); }

void Achievements::CheckAchiev(int id, int value) {
  GameEvents::Emit("achievementReport", {{"id", id}, {"value", value}});
}
