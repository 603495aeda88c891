/*
 * Moves a rocket in a straight line relative to its rotation until it enters a zombie body. That
 * contact spawns the explosion, switches the ragdoll on, leaves the push to the ragdoll's
 * FixedUpdate through isBoom, and removes the rocket.
 */
#include "world/Rocket.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "world/Ragdoll.h"

namespace {
// Rockets and the car's weapon objects never meet.
constexpr int kRocketLayer = 14;
constexpr int kWeaponLayer = 8;
}  // namespace

void Rocket::Start() { Physics2D::IgnoreLayerCollision(kRocketLayer, kWeaponLayer, true); }

void Rocket::FixedUpdate() {
  const float length = dir.Length();
  // Normalising keeps the length of dir out of the speed: (3, 4) becomes (0.6, 0.8), a step of
  // (0.3, 0.4) at speed 0.5. A near-zero dir gives no movement.
  const Vec2 direction = length <= 1e-5f ? Vec2{} : dir / length;
  transform().SetPosition(transform().position() + Rotate(direction * speed, transform().rotation()));
}

void Rocket::OnTriggerEnter(Collider& other) {
  if (gameObject().IsDestroyed() || !other.gameObject().CompareTag("Monster")) return;
  GameObject& zombie = other.gameObject();
  if (!explosionR.empty()) scene().Instantiate(explosionR, zombie.transform().position(), 0.0f);
  if (auto* ragdoll = zombie.GetComponent<Ragdoll>()) {
    if (!ragdoll->isDead) ragdoll->killedBy = "rocket";
    ragdoll->ToggleRagdoll(true);
    ragdoll->isBoom = true;
  }
  scene().Destroy(&gameObject());
}
