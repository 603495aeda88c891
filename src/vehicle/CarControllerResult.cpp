// How a run ends: the result sequence and the causes that start it.
#include "achievements/Achievements.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "platform/animation/Animation.h"
#include "menu/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "race/LoadScene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"
#include "world/Ragdoll.h"

namespace {
constexpr float kResultDelay = 1.0f;  // seconds from what ends the run to the result window
constexpr float kRescueLift = 1.0f;   // metres a rescued car is lifted before it is set upright
// The closing sequence after the last stage: the engine quietens, the screen fades,
// the scream, then the to-be-continued text; seconds between them.
constexpr float kClosingEngineVolume = 0.2f;
constexpr float kClosingFadeDelay = 1.0f;
constexpr float kClosingScreamDelay = 3.0f;
constexpr float kClosingTextDelay = 10.0f;
}  // namespace

void CarController::ShowResult(const std::string& title) { StartSequence(ResultSequence(title)); }

Sequence CarController::ResultSequence(std::string title) {
  // One result per run: the first sequence marks the run over, later ones end here.
  if (gameOver) co_return;
  gameOver = true;
  CancelInvoke("TooSlowResult");
  if (tooSlow) tooSlow->gameObject().SetActive(false);
  co_await WaitSeconds(kResultDelay);
  if (gameManager) gameManager->EndRace();
  if (GameManager::instance) {
    GameManager::instance->ShowResult(startPosition.x, transform().position().x, title);
  }
}

void CarController::TooSlowResult() { ShowResult(causeTooSlow[Localization::currentLanguage]); }

void CarController::SunHasSet() {
  isGasPush = false;
  isShowResult = true;
  ShowResult(causeSun[Localization::currentLanguage]);
}

void CarController::ReportFeat(int id) {
  PlayerPrefs::SetInt(PrefKeys::Achiev(id), 1);
  if (Achievements::instance) Achievements::instance->CheckAchiev(id, 1);
  PlayerPrefs::Save();
}

void CarController::GetFinishResult() {
  if (isShowResult) return;
  endRace = true;
  cause = causeFinish[Localization::currentLanguage];
  if (GameManager::instance) GameManager::instance->EndRace();
  if (!GameManager::isNegative) ReportFeat(18);
  if (!Ragdoll::isDirty) ReportFeat(10);
  if (noFuel) ReportFeat(12);
  ShowResult(cause);
  isShowResult = true;
}

void CarController::ResCar() {
  GameEvents::Emit("rescue", {{"x", transform().position().x}});
  transform().SetPosition(transform().position() + Vec2{0.0f, kRescueLift});
  transform().SetRotation(0.0f);
  // Set upright by hand, not by a roll: the half turn that put the car on its roof
  // is no trick.
  firstRot = false;
  if (resButton) resButton->SetActive(false);
  if (GameManager::instance) GameManager::instance->UseLife();
  isRec = false;
  if (tooSlow && tooSlow->enabled()) {
    if (auto* animation = tooSlow->gameObject().GetComponent<Animation>()) animation->Play("TooSlowFalse");
    CancelInvoke("TooSlowResult");
    isGo = false;
  }
}

void CarController::ShowRecButton() {
  if (resButton) resButton->SetActive(true);
}

void CarController::Restart() { transform().SetPosition(startPosition); }

void CarController::GameDone() { StartSequence(FinishScene()); }

Sequence CarController::FinishScene() {
  if (carSound) carSound->volume = kClosingEngineVolume;
  if (GameObject* saw = scene().FindWithTag("Saw")) {
    if (auto* sawSound = saw->GetComponent<AudioSource>()) sawSound->volume = 0.0f;
  }
  co_await WaitSeconds(kClosingFadeDelay);
  GameManager* race = GameManager::instance.get();
  if (race) {
    race->isFad = true;
    if (race->transiction) {
      race->transiction->SetActive(true);
      if (auto* animation = race->transiction->GetComponent<Animation>()) animation->Play("Transaction2");
    }
  }
  co_await WaitSeconds(kClosingScreamDelay);
  if (GameManager::instance) GameManager::instance->GetScream();
  co_await WaitSeconds(kClosingTextDelay);
  if (GameManager::instance) GameManager::instance->ShowToBeContinue();
  if (carSound) carSound->volume = 0.0f;
}

void CarController::Exit() { FrameLoop::Get().RequestQuit(); }

void CarController::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag != "Petrol" && tag != "TheEnd" && tag != "BridgeFall") return;
  GameEvents::Emit("trigger", {{"tag", tag}, {"x", transform().position().x}});
  if (tag == "Petrol") {
    // An empty tank is not refilled: the run is already ending.
    if (!noFuel) {
      fuel = startFuel;
      PlayPetrolPickupSound(other.gameObject());
    }
  } else if (tag == "TheEnd") {
    if (PlayerPrefs::GetString(PrefKeys::kGameDone) == PrefKeys::kYes) {
      cause = "Finish";
      if (GameManager::instance) GameManager::instance->EndRace();
      ShowResult(cause);
      return;
    }
    if (GameManager::instance) GameManager::instance->EndRace();
    isFinish = true;
  } else if (LoadScene::instance) {
    LoadScene::instance->NewStartLoad();
  }
}

void CarController::PlayPetrolPickupSound(const GameObject& petrol) {
  // Every collider of the car enters the can's trigger; the player hears one pickup.
  if (&petrol == lastPetrolHeard_) return;
  lastPetrolHeard_ = &petrol;
  if (!Settings::noSound) AudioMixer::Instance().PlayEvent("petrol", petrol.transform().position());
}
