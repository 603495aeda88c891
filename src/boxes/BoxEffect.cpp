/*
 * Gives the effect types their lookups into the active scene and the registration through which
 * the next box ends them. The lookups for the car, its body and the road material can come back
 * null, so a caller tests the result before writing to it.
 */
#include "boxes/BoxEffect.h"

#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"
#include "world/DestroyObj.h"

void BoxEffect::Use() { Log::Info("Using " + name); }

void BoxEffect::CancelUse() { Log::Info("CancelUsing " + name); }

CarController* BoxEffect::Car() { return SceneManager::GetActiveScene().FindObjectOfType<CarController>(); }

Rigidbody2D* BoxEffect::CarBody() {
  CarController* car = Car();
  return car ? car->gameObject().GetComponent<Rigidbody2D>() : nullptr;
}

std::shared_ptr<PhysicsMaterial2D> BoxEffect::RoadMaterial() {
  // The manager is tested before its collider is followed, so a call outside a race ends here.
  if (!GameManager::instance || !GameManager::instance->roadCollider) return nullptr;
  return GameManager::instance->roadCollider->sharedMaterial();
}

std::vector<GameObject*> BoxEffect::Zombies() { return SceneManager::GetActiveScene().FindGameObjectsWithTag("Zombie"); }

// The effect must already be owned by a shared_ptr, or shared_from_this throws. The previous
// registration is replaced without being cancelled, so any cancel has to come before Use.
void BoxEffect::Register() { DestroyObj::curEffect = shared_from_this(); }
