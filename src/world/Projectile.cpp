/*
 * Flies a bomb to a point fixed at launch and hands the explosion to the body it enters. Start
 * takes the target from Weapon, FixedUpdate moves towards the stored point without following the
 * zombie, and OnTriggerEnter spawns the blast, switches the ragdoll on and removes the bomb.
 */
#include "world/Projectile.h"

#include <cmath>

#include "menu/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "world/Ragdoll.h"
#include "world/Weapon.h"

void Projectile::Start() {
  zombie = Weapon::target;
  // Without a target the bomb has nowhere to go and stays at its start.
  targetPos = zombie ? zombie->transform().position() + Vec2(0.0f, 1.0f) : transform().position();
}

void Projectile::FixedUpdate() {
  const Vec2 position = transform().position();
  const Vec2 toTarget = targetPos - position;
  const float distance = toTarget.Length();
  // From 2 units away the factor is 0.7 / 2 = 0.35, a step of 0.7. Within one step it lands
  // exactly on the target, which also avoids dividing by a zero distance.
  const Vec2 next = distance <= kStepDistance ? targetPos : position + toTarget * (kStepDistance / distance);
  transform().SetPosition(next);
  const Vec2 ahead = targetPos - next;
  transform().SetRotation(ahead == Vec2{} ? 0.0f : Angles::RadToDeg(std::atan2(ahead.y, ahead.x)));
}

void Projectile::OnTriggerEnter(Collider& other) {
  if (gameObject().IsDestroyed() || !other.gameObject().CompareTag("Monster")) return;
  GameObject& entered = other.gameObject();
  // The blast is centred on the launch target while that exists, even when another body was
  // entered.
  const Vec2 at = (zombie ? zombie->transform().position() : entered.transform().position()) + Vec2(0.0f, 0.5f);
  if (GameObject* blast = explosionGL.empty() ? nullptr : scene().Instantiate(explosionGL, at, 0.0f)) {
    auto* sound = blast->GetComponentInChildren<AudioSource>();
    if (sound && !Settings::noSound) sound->Play();
  }
  if (auto* ragdoll = entered.GetComponent<Ragdoll>()) {
    ragdoll->isBoom = true;
    // Must precede ToggleRagdoll, which emits the kill event with this name.
    if (!ragdoll->isDead) ragdoll->killedBy = "bomb";
    ragdoll->ToggleRagdoll(true);
  }
  scene().Destroy(&gameObject());
}
