/*
 * Turns a collision or trigger contact with an object tagged "Car" into one analytics event, using
 * a stored preference as the mark that it was sent.
 */
#include "race/CheckPoint.h"

#include "persistence/PrefKeys.h"
#include "platform/system/Analytics.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/physics/Collider.h"

void CheckPoint::OnCollisionEnter(const Collision& collision) {
  if (collision.otherObject) Reached(*collision.otherObject);
}

void CheckPoint::OnTriggerEnter(Collider& other) { Reached(other.gameObject()); }

void CheckPoint::Reached(const GameObject& other) {
  // Only the key's presence counts, not its value, and all checkpoints share it.
  if (!other.CompareTag("Car") || PlayerPrefs::HasKey(PrefKeys::kCheckPoint)) return;
  Analytics::LogEvent("CheckPoint", {{Analytics::kParameterLevel, 1}, {Analytics::kParameterLevelName, "CheckPoint"}});
  // No save of its own: the next save of the store keeps it.
  PlayerPrefs::SetInt(PrefKeys::kCheckPoint, 1);
}
