/*
 * Breaks a box and keeps the counts. The contact handlers decide whether it breaks;
 * ExplodeTheObject then spawns the pieces, updates the run's and the stored counts, emits the
 * event and destroys the object last, because the earlier steps still read its position, tag and
 * name. Shatter and EmitBreak do no counting, so a subclass can use them without touching the
 * totals.
 */
#include "world/DestroyObj.h"

#include "achievements/Achievements.h"
#include "boxes/BoxEffect.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/BoxPiece.h"

bool DestroyObj::IsMovingCar(const GameObject& other) {
  if (!other.CompareTag("Car")) return false;
  const Rigidbody2D* body = other.GetComponentInParent<Rigidbody2D>();
  if (!body) return false;
  const float vx = body->velocity().x;
  // Both comparisons are strict, so exactly 0.5 counts as standing. Vertical speed plays no part:
  // a velocity of (0, -6) does not break a box.
  return vx > 0.5f || vx < -0.5f;
}

void DestroyObj::Shatter(bool bar, const std::string& pieces) {
  // Written before the pieces exist because they share this flag; a car break also overwrites the
  // value a recent blast left.
  BoxPiece::isExplode = bar;
  if (!pieces.empty()) scene().Instantiate(pieces, transform().position(), 0.0f);
  if (audioSource && !audioSource->isPlaying()) audioSource->PlayOneShot(clip);
}

void DestroyObj::EmitBreak(const char* kind) {
  GameEvents::Emit("break", {{"object", gameObject().name}, {"kind", std::string(kind)}});
}

void DestroyObj::ExplodeTheObject(bool bar) {
  Shatter(bar, destractable);
  ++countBox;
  // The stored value is the best run: with 12 stored, the twelfth break writes nothing and the
  // thirteenth writes 13.
  if (StoredValues::Count(PrefKeys::Achiev(3)) < countBox) {
    PlayerPrefs::SetInt(PrefKeys::Achiev(3), countBox);
    if (Achievements::instance) Achievements::instance->CheckAchiev(3, countBox);
  }
  const int total = StoredValues::NextCount(PrefKeys::kTotalDestroy);
  PlayerPrefs::SetInt(PrefKeys::kTotalDestroy, total);
  PlayerPrefs::SetInt(PrefKeys::Achiev(22), total);
  if (Achievements::instance) Achievements::instance->CheckAchiev(22, total);
  PlayerPrefs::Save();
  EmitBreak(gameObject().CompareTag("BrickBox") ? "brickBox" : "box");
  scene().Destroy(&gameObject());
}

void DestroyObj::OnCollisionEnter(const Collision& collision) {
  if (!collision.otherObject) return;
  if (IsMovingCar(*collision.otherObject)) ExplodeTheObject(false);
  // A car break removes the box at once, so this second rule cannot break it twice.
  if (!gameObject().IsDestroyed() && collision.otherObject->CompareTag("Ground") &&
      gameObject().CompareTag("BrickBox")) {
    ExplodeTheObject(false);
  }
}

void DestroyObj::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Barrel")) ExplodeTheObject(true);
}

void DestroyObj::ResetClassWideState() {
  countBox = 0;
  curEffect.reset();
}
