/*
 * Both ways to set a barrel off end in ExplodeBarrel: a collision calls it directly, a blast area
 * through a delayed call by its registered name. The blast swaps the barrel's colliders, then
 * updates two tallies, one in memory for the run and one in the stored preferences.
 */
#include "world/BarrelDestroy.h"

#include "achievements/Achievements.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

BarrelDestroy::BarrelDestroy() { RegisterMethod("ExplodeBarrel", [this] { ExplodeBarrel(); }); }

void BarrelDestroy::ExplodeBarrel() {
  if (exploded_) return;
  // Set before any effect, so a repeated call cannot count the same barrel twice.
  exploded_ = true;
  ++countBarrel;
  if (ps) ps->Play();
  if (aus && !Settings::noSound) aus->Play();
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  if (auto* body = gameObject().GetComponent<BoxCollider2D>()) body->SetEnabled(false);
  if (auto* area = gameObject().GetComponent<CircleCollider2D>()) area->SetEnabled(true);
  // Detached from the barrel so that destroying the barrel below does not take the explosion with
  // it.
  if (explosion) explosion->transform().SetParent(nullptr, true);
  if (GameObject* camera = scene().FindWithTag("SceneCamera")) {
    if (auto* animation = camera->GetComponent<Animation>()) animation->Play("CamExplosion");
  }
  const Vec2 at = transform().position();
  GameEvents::Emit("blast", {{"x", static_cast<double>(at.x)}, {"y", static_cast<double>(at.y)},
                             {"object", gameObject().name}});
  // Equality reports the feat on the seventh blast only; the eighth does not write it again.
  if (countBarrel == 7) {
    PlayerPrefs::SetInt(PrefKeys::Achiev(13), 1);
    if (Achievements::instance) Achievements::instance->CheckAchiev(13, 1);
    PlayerPrefs::Save();
  }
  const int total = StoredValues::NextCount(PrefKeys::kTotalExplode);
  PlayerPrefs::SetInt(PrefKeys::kTotalExplode, total);
  PlayerPrefs::SetInt(PrefKeys::Achiev(21), total);
  if (Achievements::instance) Achievements::instance->CheckAchiev(21, total);
  PlayerPrefs::Save();
  // The delay leaves the circle area in place long enough for neighbours to meet it.
  scene().Destroy(&gameObject(), 0.2f);
}

void BarrelDestroy::OnCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.otherObject;
  if (!other || !(other->CompareTag("Car") || other->CompareTag("Saw"))) return;
  const Rigidbody2D* body = other->GetComponent<Rigidbody2D>();
  if (!body) return;
  const float vx = body->velocity().x;
  // Only sideways speed counts, in either direction: a car dropping straight down, or moving at
  // exactly 0.5, does not set the barrel off.
  if (vx > 0.5f || vx < -0.5f) ExplodeBarrel();
}

void BarrelDestroy::OnTriggerEnter(Collider& other) {
  // Each link adds its own delay, so a third barrel reached only through the second goes off about
  // 0.2 seconds after the first.
  if (other.gameObject().CompareTag("Barrel")) Invoke("ExplodeBarrel", 0.1f);
}

void BarrelDestroy::ResetClassWideState() {
  countBarrel = 0;
}
