/*
 * Spends one round of ammunition for a "Monster" collider entering the trigger, and lets the
 * selected car's id decide what it does. The gun drops the zombie at once, while flame and bomb
 * continue in sequences that outlast the call. Flame and bomb shots also go through
 * CountAndReport, which feeds the achievements. The ammunition and the bomb's target are static,
 * so they belong to no single weapon object.
 */
#include "world/Weapon.h"

#include <string>

#include "achievements/Achievements.h"
#include "garage/SnapScrolling.h"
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
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "world/Ragdoll.h"

namespace {
constexpr int kFlameCar = 4;
constexpr int kBombCar = 7;

// Adds one to a lifetime counter, stores it also as the achievement's value, reports it.
void CountAndReport(std::string_view key, int achievement) {
  const int n = StoredValues::NextCount(key);
  PlayerPrefs::SetInt(key, n);
  PlayerPrefs::SetInt(PrefKeys::Achiev(achievement), n);
  if (Achievements::instance) Achievements::instance->CheckAchiev(achievement, n);
  // Comes after CheckAchiev so that the parts and points it stores are covered by the same save.
  PlayerPrefs::Save();
}
}  // namespace

// Invoke and CancelInvoke find StopFlame by this name.
Weapon::Weapon() { RegisterMethod("StopFlame", [this] { StopFlame(); }); }

void Weapon::ShowCount() {
  if (patronCountText) patronCountText->text = std::to_string(patronCount);
}

void Weapon::Start() { ShowCount(); }

void Weapon::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Monster") || patronCount < 1) return;
  --patronCount;
  ShowCount();
  Ragdoll* zombie = other.gameObject().GetComponent<Ragdoll>();
  const int car = SnapScrolling::selectedCarID;
  GameEvents::Emit("shot", {{"weapon", std::string(car == kBombCar ? "bomb" : car == kFlameCar ? "flame" : "gun")},
                            {"patronCount", patronCount}});
  if (car == kBombCar) {
    StartSequence(StartBomb(Ref<Ragdoll>(zombie)));
    CountAndReport(PrefKeys::kBombCount, 19);
  } else if (car == kFlameCar) {
    // Drops the stop still pending from an earlier zombie, so the flame burns 1.5 seconds from the
    // latest one: hits at 0 and 1.0 seconds end it at 2.5, not 1.5.
    CancelInvoke("StopFlame");
    StartFlame(other);
    Invoke("StopFlame", 1.5f);
    CountAndReport(PrefKeys::kFlameCount, 14);
  } else {
    if (gunShot) {
      if (auto* animation = gunShot->GetComponent<Animation>()) animation->Play("Shot");
      auto* sound = gunShot->GetComponent<AudioSource>();
      if (sound && !Settings::noSound) sound->Play();
    }
    if (zombie) {
      zombie->isShot = true;
      // A body that is already dead keeps its recorded cause.
      if (!zombie->isDead) zombie->killedBy = "gun";
      zombie->ToggleRagdoll(true);
    }
  }
}

void Weapon::StartFlame(Collider& col) {
  if (gunShot) {
    if (auto* flame = gunShot->GetComponent<ParticleSystem>()) flame->Play();
    auto* sound = gunShot->GetComponent<AudioSource>();
    if (sound && !sound->isPlaying() && !Settings::noSound) sound->Play();
  }
  StartSequence(DieZombie(Ref<Ragdoll>(col.gameObject().GetComponent<Ragdoll>())));
}

void Weapon::StopFlame() {
  if (!gunShot) return;
  if (auto* flame = gunShot->GetComponent<ParticleSystem>()) flame->Stop();
  auto* sound = gunShot->GetComponent<AudioSource>();
  if (sound && !Settings::noSound) sound->Stop();
}

Sequence Weapon::DieZombie(Ref<Ragdoll> zombie) {
  co_await WaitSeconds(0.1f);
  // The zombie may have gone during the wait, so the reference is tested again after each one.
  if (!zombie) co_return;
  if (zombie->fire) zombie->fire->Play();
  if (zombie->fire_add) zombie->fire_add->Play();
  if (zombie->audioSource && !Settings::noSound) zombie->audioSource->Play();
  co_await WaitSeconds(0.1f);
  if (!zombie) co_return;
  if (!zombie->isDead) zombie->killedBy = "flame";
  zombie->ToggleRagdoll(true);
}

Sequence Weapon::StartBomb(Ref<Ragdoll> zombie) {
  if (!shotDone) {
    // Set before Instantiate, so that the new bomb can already read its target; a zombie arriving
    // while shotDone is set leaves it unchanged.
    target.Reset(zombie ? &zombie->gameObject() : nullptr);
    if (gunShot && !Settings::noSound) {
      if (auto* sound = gunShot->GetComponent<AudioSource>()) sound->Play();
    }
    const Vec2 from = startPoint ? startPoint->transform().position() : transform().position();
    if (!projectile.empty()) scene().Instantiate(projectile, from, 0.0f);
    shotDone = true;
  }
  co_await WaitSeconds(0.2f);
  shotDone = false;
}

void Weapon::ResetClassWideState() {
  patronCount = 0;
  target = {};
}
