/*
 * Reacts to the tagged root and switches its first child, so a root stays detectable while its
 * body is off.
 */
#include "world/ZombieDetect.h"

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "world/Ragdoll.h"

void ZombieDetect::OnTriggerEnter(Collider& other) {
  Transform& zombie = other.gameObject().transform();
  if (!other.gameObject().CompareTag("Zombie") || zombie.childCount() == 0) return;
  GameObject& body = zombie.GetChild(0)->gameObject();
  body.SetActive(true);
  Ragdoll* ragdoll = body.GetComponent<Ragdoll>();
  // Done after SetActive, so the ragdoll is already on when its collisions are set.
  if (ragdoll && ragdoll->isRagdoll) ragdoll->IgnorCollisions();
}

void ZombieDetect::OnTriggerExit(Collider& other) {
  Transform& zombie = other.gameObject().transform();
  if (!other.gameObject().CompareTag("Zombie") || zombie.childCount() == 0) return;
  zombie.GetChild(0)->gameObject().SetActive(false);
}
