/*
 * Opens a box that stays in the scene. A contact with a moving car leads to ExplodeTheObject,
 * where Open spawns the templates and decides whether the rest happens, Announce shows the notice,
 * and the box is then hidden. Subclasses change the notice and the event's kind through the two
 * virtual hooks.
 */
#include "world/DestroyEffectObj.h"

#include "boxes/NoticeUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/PolygonCollider2D.h"
#include "vehicle/CarController.h"

bool DestroyEffectObj::Open(bool bar) {
  if (bar) return false;
  if (!destractable.empty()) scene().Instantiate(destractable, transform().position(), 0.0f);
  if (!effectable.empty()) scene().Instantiate(effectable, transform().position(), 0.0f);
  if (audioSource && !audioSource->isPlaying()) audioSource->PlayOneShot(clip);
  return true;
}

void DestroyEffectObj::Announce() {
  if (NoticeUI::instance) NoticeUI::instance->ShowBoxNotice(boxEffects);
}

void DestroyEffectObj::ExplodeTheObject(bool bar) {
  // Open refuses a blast before it spawns anything, so a blast leaves no pieces, sound, notice or
  // event behind.
  if (!Open(bar)) return;
  Announce();
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  if (auto* polygon = gameObject().GetComponent<PolygonCollider2D>()) polygon->SetEnabled(false);
  // Comes on top of the one-shot that Open may have started.
  if (audioSource) audioSource->Play();
  EmitBreak(BreakKind());
}

void DestroyEffectObj::OnCollisionEnter(const Collision& collision) {
  if (!collision.otherObject || !IsMovingCar(*collision.otherObject)) return;
  CarController* car = collision.otherObject->GetComponent<CarController>();
  if (!car) return;
  if (car->carEffect) {
    if (auto* effect = car->carEffect->GetComponentInChildren<ParticleSystem>(true)) effect->Play();
  }
  ExplodeTheObject(false);
}
