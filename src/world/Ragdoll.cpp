/*
 * Turns an animated zombie into a physics ragdoll and plays out what a hit brings. Contacts arrive
 * in OnTriggerEnter and take effect at once, while weapons set isShot or isBoom from outside and
 * FixedUpdate applies those in a physics step. Both paths push the body, tear parts off, spray
 * blood and raise the voice. ToggleRagdoll makes the switch and counts the kill the first time, so
 * killedBy has to be set before it is called. Combo and voice-line state is static, so every body
 * works on the same values.
 */
#include "world/Ragdoll.h"

#include <algorithm>
#include <string>

#include "achievements/Achievements.h"
#include "boxes/NoticeUI.h"
#include "common/Log.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/animation/LimbSolver2D.h"
#include "platform/animation/PoseAnimator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"

namespace {
constexpr int kZombieLayer = 13;

// Stores n under the key and reports achievement id with it.
void Report(int id, int value) {
  PlayerPrefs::SetInt(PrefKeys::Achiev(id), value);
  if (Achievements::instance) Achievements::instance->CheckAchiev(id, value);
}

int NextStored(std::string_view key) { return StoredValues::NextCount(key); }
}  // namespace

Ragdoll::Ragdoll()
    : killText2{"So smashed!", "Tellement défoncé!", "So zerschlagen!", "Così distrutto!", "壊された！",
                "Tak rozbity!", "Tão destruído!", "Вот так вмазал!", "Tan aplastado!"} {
  // Invoke and CancelInvoke in KillHeadEffect refer to the method by this name, so the strings
  // have to match.
  RegisterMethod("StopLimitShit", [this] { StopLimitShit(); });
}

void Ragdoll::Start() {
  ToggleRagdoll(false);
  Physics2D::IgnoreLayerCollision(kZombieLayer, kZombieLayer, true);
  shotAccel = id == 4 ? 1780 : 780;
  auto* saveLoad = scene().FindObjectOfType<SaveLoadManager>();
  int defence = 0;
  if (saveLoad && saveLoad->dataLoad.upDefence) {
    const auto& levels = *saveLoad->dataLoad.upDefence;
    const int car = SnapScrolling::selectedCarID;
    // A missing save, missing levels or a car index outside the list leaves defence at 0, the
    // heaviest case below.
    if (car >= 0 && car < static_cast<int>(levels.size())) defence = levels[static_cast<std::size_t>(car)];
  }
  for (const Ref<GameObject>& spine : {spine1, spine2}) {
    if (!spine) continue;
    // The factor falls from 3 at level 0 to 1 at level 2, and is positive only for levels below 3.
    if (auto* body = spine->GetComponent<Rigidbody2D>()) body->SetMass(body->mass() * static_cast<float>(3 - defence));
  }
}

AudioSource* Ragdoll::VoiceSource() {
  // The source is looked up on first use and then kept; while nothing has been found, each call
  // searches again.
  if (!voice_) {
    if (GameObject* object = scene().Find("Voice")) voice_.Reset(object->GetComponent<AudioSource>());
  }
  return voice_.get();
}

void Ragdoll::NormaliseColTime() {
  if (colTime < 0.0f) colTime = 0.0f;
  if (colTime == 1.0f) colTime = 0.5f;
}

// Safe to repeat only in its counting: isDead lets CountKill run once per body, while the rest,
// including the refill of the car lists and a new CollisionOff, runs on each call with true.
// Passing false restores the animated set-up but does not clear isDead.
void Ragdoll::ToggleRagdoll(bool ragdollOn) {
  if (ragdollOn) {
    if (!isDead) {
      isDead = true;
      CountKill();
    }
    isRagdoll = true;
    // Each kind's spine bone goes back to where its part bodies were built around.
    static constexpr Vec2 kSpineRest[] = {{0.0713172f, 3.657591f}, {0.01f, 0.01f}, {-0.2615232f, 9.02f},
                                          {-0.014f, 3.066f}};
    // The table starts at kind 1, so kind 4 takes the last entry; an id outside 1 to 4 leaves the
    // bone where it is.
    if (mainSpine && id >= 1 && id <= 4) mainSpine->transform().localPosition = kSpineRest[id - 1];
  } else {
    isRagdoll = false;
  }
  if (animator) animator->SetEnabled(!ragdollOn);
  // The waiting body gets the opposite of the part bodies below, so the two sets trade places in
  // the simulation.
  if (bodyRb) bodyRb->SetSimulated(!ragdollOn);
  for (const auto& collider : colliders) {
    if (collider) collider->SetEnabled(ragdollOn);
  }
  for (const auto& joint : joints) {
    if (joint) joint->SetEnabled(ragdollOn);
  }
  for (const auto& body : rbs) {
    if (body) body->SetSimulated(ragdollOn);
  }
  for (const auto& solver : solvers) {
    // At weight 0 the solvers stop posing the limbs, which leaves them to the joints and bodies.
    if (solver) solver->weight = ragdollOn ? 0.0f : 1.0f;
  }
  if (!ragdollOn) return;
  const std::vector<GameObject*> found = scene().FindGameObjectsWithTag("Car");
  cars.assign(found.begin(), found.end());
  // Slots are added but not removed: 3 slots and 5 car objects give 5, while spare slots keep what
  // they held.
  if (carColliders.size() < cars.size()) {
    Log::Warning(gameObject().name + ": carColliders has " + std::to_string(carColliders.size()) +
                 " slots for " + std::to_string(cars.size()) + " car objects; adding slots");
    carColliders.resize(cars.size());
  }
  // A car object without a collider leaves its slot empty, and PairWithCars skips it.
  for (std::size_t i = 0; i < cars.size(); ++i) carColliders[i].Reset(cars[i]->GetComponent<Collider>());
  if (wheel) wheel->SetActive(false);
  // Started after the slots are filled, since it pairs the colliders with them once the delay is
  // over.
  StartSequence(CollisionOff());
}

void Ragdoll::CountKill() {
  ++raceKillCount;
  ++totalKillCount;
  const int overall = NextStored(PrefKeys::Achiev(23));
  Report(23, overall);
  PlayerPrefs::SetInt(PrefKeys::kTotalZombie, totalKillCount);
  // The count rises by one per kill, so testing for equality catches each threshold once as the
  // count passes it.
  if (raceKillCount == 25 || raceKillCount == 50 || raceKillCount == 75) Report(17, raceKillCount);
  if (id == 4) {
    ++countBoss;
    const int map = GameManager::instance ? GameManager::instance->curMap : 0;
    if (map >= 0 && map < static_cast<int>(totalBosses.size()) &&
        countBoss >= totalBosses[static_cast<std::size_t>(map)]) {
      Report(15, 1);
    }
  }
  PlayerPrefs::Save();
  // The zombie's name is its parent's: every body of a kind is called the same.
  const Transform* parent = transform().parent();
  const std::string& zombie = parent ? parent->gameObject().name : gameObject().name;
  GameEvents::Emit("kill", {{"zombie", zombie}, {"kind", id}, {"by", killedBy}});
}

void Ragdoll::PairWithCars() {
  for (const auto& own : colliders) {
    if (!own) continue;
    for (const auto& car : carColliders) {
      if (car) Physics2D::IgnoreCollision(*own, *car, true);
    }
  }
}

Sequence Ragdoll::CollisionOff() {
  // Normalised before the wait: a colTime of 1 waits half a second, and -0.2 does not wait at all.
  NormaliseColTime();
  co_await WaitSeconds(colTime);
  PairWithCars();
}

void Ragdoll::IgnorCollisions() {
  NormaliseColTime();
  PairWithCars();
}

// Ignores an index outside the list and an empty slot. It has to come after ToggleRagdoll(true),
// which enables the hinges listed in joints and would undo the disabling here.
void Ragdoll::Detach(int part) {
  if (part < 0 || part >= static_cast<int>(parts.size()) || !parts[static_cast<std::size_t>(part)]) return;
  GameObject& piece = *parts[static_cast<std::size_t>(part)];
  if (auto* hinge = piece.GetComponent<HingeJoint2D>()) hinge->SetEnabled(false);
  piece.transform().SetParent(nullptr, true);
}

void Ragdoll::TearOff(int index) {
  switch (index) {
    case 0: {
      const int r = Random::Range(0, 10);
      // A draw from 0 to 4 names the part that comes off; a higher one leaves the body whole.
      if (r <= 4) {
        Detach(r);
        if (r == 0) KillHeadEffect();
      }
      break;
    }
    case 1: {
      const int r = Random::Range(0, 5);
      Detach(r);
      if (r == 0) KillHeadEffect();
      break;
    }
    case 2: {
      const int r = Random::Range(0, 2);
      Detach(r);
      if (r == 0) KillHeadEffect();
      // A second draw, starting at part 2, adds a lower part to the first: draws of 0 and 3 take
      // the head and part 3.
      Detach(Random::Range(2, 5));
      break;
    }
    case 3: {
      const int kept = Random::Range(0, 5);
      for (int p = 0; p < 5; ++p) {
        // One part stays on: with kept at 2, parts 0, 1, 3 and 4 come off. With kept at 0 the head
        // stays and its effect is not tried.
        if (p == kept) continue;
        Detach(p);
        if (p == 0) KillHeadEffect();
      }
      break;
    }
    default:
      break;
  }
}

// Each call refills the combo window, so the count grows as long as the next call comes before
// FixedUpdate has run the window down. From the third on, the notice and the laugh come together,
// and only when the voice source is idle; a busy voice does not stop the counting.
void Ragdoll::KillSucEffect() {
  ++countSucKill;
  timeKill = 2.0f;
  AudioSource* voice = VoiceSource();
  if (countSucKill >= 3 && voice && !voice->isPlaying()) {
    if (NoticeUI::instance) NoticeUI::instance->ShowKillNotice(bloodStrip, killText1[Localization::currentLanguage]);
    voice->PlayOneShot(laugh);
  }
}

// Speaks only when the draw is 1, no block is active and the voice source is idle. The notice and
// the clip then start together, and the block is set until StopLimitShit lifts it.
void Ragdoll::KillHeadEffect() {
  const int r = Random::Range(0, 2);
  if (isLimitShit) return;
  AudioSource* voice = VoiceSource();
  if (r != 1 || !voice || voice->isPlaying()) return;
  // Drops a release still pending on this body, which could otherwise end the new block early.
  CancelInvoke("StopLimitShit");
  if (NoticeUI::instance) NoticeUI::instance->ShowKillNotice(bloodStrip, killText2[Localization::currentLanguage]);
  voice->PlayOneShot(shit);
  isLimitShit = true;
  Invoke("StopLimitShit", 5.0f);
}

void Ragdoll::StopLimitShit() { isLimitShit = false; }

void Ragdoll::PlayHitSound() {
  // The car's bumper meets the body: a thump under the zombie's own cry.
  if (!Settings::noSound) AudioMixer::Instance().PlayEvent("zombieHit", transform().position());
}

void Ragdoll::RaiseVoice(bool play) {
  if (!audioSource) return;
  // The change adds up over hits: with changeVoice at 0.2, two hits raise the pitch by 0.4, even
  // while sound is off.
  audioSource->pitch += changeVoice;
  if (play && !Settings::noSound) audioSource->Play();
}

void Ragdoll::SprayBlood(bool setShapeAngle, float shapeAngle) {
  if (!blood) return;
  blood->shapeEnabled = true;
  if (setShapeAngle) blood->shapeAngle = shapeAngle;
  blood->Play();
}

void Ragdoll::OnTriggerEnter(Collider& other) {
  // A negative factor would turn the strength loss below into a gain.
  if (colTime < 0.0f) colTime = 0.0f;
  GameObject& object = other.gameObject();
  if (object.CompareTag("Saw")) {
    // Written only while the zombie is alive, so a later contact does not rename the cause, and
    // before the switch that emits it.
    if (!isDead) killedBy = "saw";
    ToggleRagdoll(true);
    TearOff(2);
    if (blood) {
      blood->shapeEnabled = true;
      blood->emissionEnabled = true;
      blood->shapeAngle = 75.0f;
      blood->burstCount = 100;
      blood->Play();
    }
    RaiseVoice(true);
    KillSucEffect();
    const int sawKills = NextStored(PrefKeys::Achiev(7));
    Report(7, sawKills);
    isDirty = true;
    return;
  }
  const bool car = object.CompareTag("Car");
  // Both tags share this branch, the strength loss included; the thump and isDirty belong to the
  // car alone.
  if (car || object.CompareTag("Monster")) {
    if (!isDead) killedBy = car ? "car" : "zombie";
    if (car && !isDead) PlayHitSound();
    ToggleRagdoll(true);
    TearOff(0);
    if (blood) blood->Play();
    RaiseVoice(true);
    KillSucEffect();
    if (CarController::instance) {
      CarController::strength -= CarController::instance->deltaStrenght * colTime;
      // Only the whole-number part right after the hit counts.
      const int whole = static_cast<int>(CarController::strength);
      if ((whole == 70 || whole == 40 || whole == 0) && GameManager::instance) GameManager::instance->UseLife();
    }
  }
  if (car) isDirty = true;
  if (object.CompareTag("Barrel")) {
    if (!isDead) killedBy = "barrel";
    ToggleRagdoll(true);
    if (!rbs.empty() && rbs[0]) rbs[0]->AddForce({980.0f, 150.0f}, ForceMode2D::Impulse);
    TearOff(3);
    SprayBlood(true, 60.0f);
    if (!Settings::noSound) RaiseVoice(true);
    // Keeps FixedUpdate from handling the same blast again with its own impulse and tearing.
    isBoom = false;
  }
}

void Ragdoll::FixedUpdate() {
  if (timeKill > 0.0f) {
    timeKill -= Time::DeltaTime();
  } else {
    countSucKill = 0;
  }
  // The flags are cleared at the end of their blocks, so one hit gives one impulse. Neither block
  // switches the ragdoll on; whoever sets the flag does that.
  if (isShot) {
    if (!rbs.empty() && rbs[0]) rbs[0]->AddForce({static_cast<float>(shotAccel), 0.0f}, ForceMode2D::Impulse);
    TearOff(1);
    SprayBlood(true, 10.0f);
    RaiseVoice(true);
    KillSucEffect();
    ++countShoot;
    // The stored value is the best run, so it is written only once this run exceeds it.
    if (StoredValues::Count(PrefKeys::Achiev(6)) < countShoot) {
      Report(6, countShoot);
      PlayerPrefs::Save();
    }
    isShot = false;
  }
  if (isBoom) {
    if (!rbs.empty() && rbs[0]) rbs[0]->AddForce({80.0f, 15.0f}, ForceMode2D::Impulse);
    TearOff(3);
    SprayBlood(true, 60.0f);
    RaiseVoice(true);
    isBoom = false;
  }
}

// Covers the static values only; isDead, isShot and the other fields of existing bodies keep their
// state.
void Ragdoll::ResetClassWideState() {
  raceKillCount = 0;
  totalKillCount = 0;
  countShoot = 0;
  countBoss = 0;
  countSucKill = 0;
  timeKill = 0.0f;
  colTime = 0.0f;
  changeVoice = 0.0f;
  isDirty = false;
  isLimitShit = false;
}
