/*
 * Drives one race scene: Start selects the stage and resets the counters of the run, then Update
 * advances daylight, stop-watch, distance bar and pause frame by frame. Daylight and the
 * stop-watch run in Update only while isRace is set, which StartRace and EndRace switch. Start
 * must fill curStage and curMap first, because the stage check, the sliders and the finish test
 * index by them. SaveDistance leaves the distance achievement's value in the stored preferences
 * every three seconds.
 */
#include "race/GameManager.h"

#include <algorithm>
#include <cmath>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "persistence/MapRoster.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/StopWatchText.h"
#include "vehicle/CarController.h"
#include "world/BarrelDestroy.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"

Instance<GameManager> GameManager::instance;
bool GameManager::isNegative = false;

GameManager::GameManager()
    : foot("ft", "ft", "ft", "ft", "ft", "ft", "ft", "фт", "ft"),
      mile("mph", "mph", "mph", "mph", "mph", "mph", "mph", "миль/ч", "mph") {
  RegisterMethod("SaveDistance", [this] { SaveDistance(); });
  RegisterMethod("ShowResultDone", [this] { ShowResultDone(); });
  RegisterMethod("GetBonus", [this] { GetBonus(); });
  RegisterMethod("CloseBonus", [this] { CloseBonus(); });
  RegisterMethod("OpenMenu(true)", [this] { OpenMenu(true); });
  RegisterMethod("OpenMenu(false)", [this] { OpenMenu(false); });
  RegisterMethod("UseLife", [this] { UseLife(); });
}

void GameManager::Awake() { instance.Publish(this); }

void GameManager::Start() {
  // Comes first: SetSliderRecord and CheckStage below read the stage and map indices it sets.
  InitializeStage();
  SetSliderRecord();
  InvokeRepeating("SaveDistance", 0.0f, 3.0f);
  countLife = 3;
  remainingTime = 61.0f;
  // The balance before the run; the result code later stores this plus the winnings.
  startMoney = StoredValues::Money();
  if (CheckStage() && stopWatch) stopWatch->SetActive(true);
  // These counters belong to their classes, not to a scene object, so without the reset the kills
  // and boxes of an earlier run would be paid again.
  Ragdoll::raceKillCount = 0;
  Ragdoll::countShoot = 0;
  Ragdoll::countBoss = 0;
  DestroyObj::countBox = 0;
  BarrelDestroy::countBarrel = 0;
  isNegative = false;
}

void GameManager::InitializeStage() {
  curStage = StoredValues::CurrentStage() - 1;
  curMap = StoredValues::CurrentMap() - 1;
  if (!stages) return;
  if (Transform* played = stages->transform().GetChild(curStage)) {
    played->gameObject().SetActive(true);
  } else {
    Log::Warning("race: the map has no stage " + std::to_string(curStage + 1) + "; staying on the stage layout as it is");
  }
}

// curMap and curStage count from 0; the road entry after a stage says it is finished.
int GameManager::StageSlot() const { return MapRoster::RoadIndex(curMap + 1, curStage + 1) + 1; }

bool GameManager::CheckStage() {
  if (!saveLoadManager) return isStageDone = false;
  saveLoadManager->LoadStage();
  const auto& road = saveLoadManager->stageLoad.road;
  const int slot = StageSlot();
  // A slot outside the loaded record counts as not done instead of being read.
  isStageDone = slot >= 0 && slot < static_cast<int>(road.size()) && road[static_cast<std::size_t>(slot)];
  return isStageDone;
}

void GameManager::SetSliderRecord() {
  if (!sliderRecordDistanceMap) return;
  if (CheckStage()) {
    sliderRecordDistanceMap->SetValue(1.0f);
    return;
  }
  const float end = curStage >= 0 && curStage < static_cast<int>(endPos.size())
                        ? endPos[static_cast<std::size_t>(curStage)].x
                        : 0.0f;
  // The record is kept in feet, seven to a world unit: 7000 stored gives 1000 units, which fills
  // half the bar on a stage ending at 2000.
  const int recordUnits = StoredValues::Count(PrefKeys::kRecordDistance) / 7;
  sliderRecordDistanceMap->SetValue(end > 0.0f ? static_cast<float>(recordUnits) / end : 0.0f);
}

void GameManager::Update() {
  const float dt = Time::DeltaTime();

  if (isRace) {
    // At 0.08 per second the 61 units of daylight reach the sunset mark of 1 after 60 / 0.08 = 750
    // seconds of racing, if no life is used.
    remainingTime -= 0.08f * dt;
    if (remTimeText) {
      remTimeText->text = std::to_string(static_cast<int>(remainingTime));
      if (remainingTime > 9.0f && remainingTime < 11.0f) remTimeText->color = {1.0f, 0.2f, 0.2f, 1.0f};
    }
    if (remainingTime < 0.0f) {
      remainingTime = 0.0f;
      isSunHasSet = true;
    } else if (remainingTime <= 1.0f) {
      isSunHasSet = true;
    }
  } else if (remainingTime <= 1.0f) {
    isSunHasSet = true;
  }

  Time::SetTimeScale(isPause ? 0.0f : 1.0f);

  if (isRace && !isEndRace) racingTime += dt;

  // Each frame takes away the fraction dt of what is left, 2% at 0.02 s, so the fade slows as it
  // goes; the clamp keeps a frame longer than a second from pushing the volume below zero.
  if (isFad && music) music->volume -= music->volume * std::clamp(dt, 0.0f, 1.0f);

  if (auto text = StopWatchText(racingTime)) {
    timeRacingText = *text;
    if (racingTimeText) racingTimeText->text = timeRacingText;
  }

  CarController* car = CarController::instance.get();
  const bool hasEnd = curStage >= 0 && curStage < static_cast<int>(endPos.size());
  if (car && hasEnd) {
    const float endX = endPos[static_cast<std::size_t>(curStage)].x;
    const float carX = car->transform().position().x;
    if (sliderDistance && endX != 0.0f) sliderDistance->SetValue(carX / endX);
    if (carX >= endX) car->isFinish = true;
  }

  if (isShowResult) ShowScore();
}

void GameManager::UseLife() {
  // A life is only ever taken while one is left: there is no icon to hide otherwise.
  if (countLife < 1) {
    Log::Warning("race: a life was asked for with none left; nothing taken");
    return;
  }
  --countLife;
  // The lowered count is the icon's index: going from 3 to 2 hides icon 2.
  if (countLife < static_cast<int>(enableLifes.size()) && enableLifes[static_cast<std::size_t>(countLife)]) {
    enableLifes[static_cast<std::size_t>(countLife)]->SetActive(false);
  }
  if (timeStep == 0) timeStep = 10;
  remainingTime -= static_cast<float>(timeStep);
}

void GameManager::OpenMenu(bool open) {
  if (lockWin) lockWin->SetActive(open);
  if (pauseWin) pauseWin->SetActive(open);
  isPause = open;
}

void GameManager::SaveDistance() {
  CarController* car = CarController::instance.get();
  if (!car) return;
  // The run so far is added to the stored total without writing that total back, so repeated ticks
  // do not pile up: 1000 stored and x at 50.5 give 1353 each time. ShowResult adds the run to the
  // total once.
  const int total = StoredValues::AddClamped(StoredValues::Count(PrefKeys::kTotalDistance),
                                             StoredValues::TruncClamped(car->transform().position().x * 7.0f));
  PlayerPrefs::SetInt(PrefKeys::Achiev(9), total);
  if (Achievements::instance) Achievements::instance->CheckAchiev(9, total);
  PlayerPrefs::Save();
}


void GameManager::ResetClassWideState() {
  isNegative = false;
}

void GameManager::StartRace() {
  if (CarController::instance && CarController::instance->endRace) return;
  isRace = true;
}

void GameManager::EndRace() { isRace = false; }
