#include "garage/SnapScrolling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "garage/CarComponent.h"
#include "garage/CellSlot.h"
#include "garage/Resources.h"
#include "menu/Localization.h"
#include "menu/Menu.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

Instance<SnapScrolling> SnapScrolling::instance;

namespace {

constexpr int kAdCar = 1;
constexpr int kBoughtCar = 9;
constexpr int kAdCarTier = 2;

// Cars unlocked by progress: the condition and the reward tier ("IndexCar") each
// unlock is worth. A map condition names the road entry of the map's last stage.
struct Unlock {
  int roadIndex;      // -1: an achievement-points condition
  int points;         // achievement points needed
  int tier;           // "IndexCar" written while the car is usable
  const char* middle; // the number in the lock reason
};
constexpr Unlock kUnlocks[10] = {
    {}, {},
    {3, 0, 2, " 1, "}, {6, 0, 3, " 2, "}, {-1, 15000, 4, " 15000 "}, {9, 0, 4, " 3, "},
    {12, 0, 5, " 4, "}, {-1, 18000, 6, " 18000 "}, {13, 0, 7, " 5, "}, {},
};

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

SnapScrolling::SnapScrolling() {
  RegisterMethod("SwipeLeft", [this] { SwipeLeft(); });
  RegisterMethod("SwipeRight", [this] { SwipeRight(); });
  RegisterMethod("UnLockCar", [this] { UnLockCar(); });
  RegisterMethod("Scrolling(true)", [this] { Scrolling(true); });
  RegisterMethod("Scrolling(false)", [this] { Scrolling(false); });
}

void SnapScrolling::Awake() {
  auto collect = [](const Ref<GameObject>& indicator, std::vector<Ref<CellSlot>>& cells) {
    cells.clear();
    if (!indicator) return;
    for (CellSlot* cell : indicator->GetComponentsInChildren<CellSlot>(true)) cells.emplace_back(cell);
  };
  collect(indicator1, cells1);
  collect(indicator2, cells2);
  collect(indicator3, cells3);
  instance.Publish(this);
}

void SnapScrolling::Start() {
  carCount = std::clamp(carCount, 1, 50);
  carOffset = std::clamp(carOffset, 0, 500);
  snapSpeed = std::clamp(snapSpeed, 0.0f, 20.0f);
  instCars.assign(static_cast<std::size_t>(carCount), Ref<GameObject>());
  carsPos.assign(static_cast<std::size_t>(carCount), Vec2{});

  auto width = [this](int i) {
    return i >= 0 && i < static_cast<int>(carWidths.size()) ? carWidths[static_cast<std::size_t>(i)] : 0.0f;
  };
  for (int i = 0; i < carCount; ++i) {
    if (i >= static_cast<int>(carTemplates.size())) {
      Log::Warning("SnapScrolling: no car template for car " + std::to_string(i));
      continue;
    }
    GameObject* car = scene().Instantiate(carTemplates[static_cast<std::size_t>(i)], {});
    if (!car) continue;
    const Vec2 placement = car->transform().localPosition;
    car->transform().SetParent(&transform(), false);
    car->transform().localPosition = placement;
    instCars[static_cast<std::size_t>(i)].Reset(car);
    if (i == 0) continue;
    const GameObject* previous = instCars[static_cast<std::size_t>(i - 1)].get();
    const float previousX = previous ? previous->transform().localPosition.x : 0.0f;
    const float offset = i < 10 ? kVerticalOffset[i] : 0.0f;
    car->transform().localPosition = {previousX + width(i) + static_cast<float>(carOffset),
                                      car->transform().position().y + offset};
    carsPos[static_cast<std::size_t>(i)] = {-car->transform().localPosition.x, -car->transform().localPosition.y};
  }

  // A bought car shows no lock, from the start (the lock checks wait for a move).
  if (PlayerPrefs::HasKey(PrefKeys::Car(10)) && instCars.size() > kBoughtCar && instCars[kBoughtCar]) {
    if (CarComponent* model = instCars[kBoughtCar]->GetComponent<CarComponent>(); model && model->lockCar) {
      model->lockCar->SetEnabled(false);
    }
  }
  StartSequence(StopCar());
  selectedCarID = StoredValues::SelectedCar();
  GetCarChar(selectedCarID);
  if (saveLoadManager) saveLoadManager->LoadStage();
  if (buyBut) {
    if (Text* price = buyBut->GetComponentInChildren<Text>(true)) price->text = "$ " + std::to_string(curCost);
  }
}

void SnapScrolling::OnDestroy() {
  if (PlayerPrefs::HasKey(PrefKeys::kCar)) selectedCarID = StoredValues::SelectedCar();
}

Sequence SnapScrolling::StopCar() {
  co_await WaitSeconds(1.0f);
  isCarSet = true;
}

float SnapScrolling::ContentX() const { return transform().localPosition.x; }

void SnapScrolling::SetContentX(float x) { transform().localPosition.x = x; }

void SnapScrolling::Scrolling(bool scroll) {
  isScrolling = scroll;
  isCarSet = true;
}

void SnapScrolling::SwipeLeft() {
  if (isScrolling) return;
  oldPos = ContentX();
  isRight = true;
}

void SnapScrolling::SwipeRight() {
  if (isScrolling) return;
  oldPos = ContentX();
  isLeft = true;
}

void SnapScrolling::FixedUpdate() {
  if (!isCarSet) {
    const float lastWidth = carWidths.empty() ? 0.0f : carWidths.back();
    SetContentX(-(lastWidth + static_cast<float>(carOffset)) * static_cast<float>(selectedCarID));
    CheckCar(selectedCarID);
  }
  if (isRight) {
    isScrolling = true;
    SetContentX(ContentX() - kArrowStep);
    if (ContentX() <= oldPos - kArrowMove) isScrolling = isRight = false;
  }
  if (isLeft) {
    isScrolling = true;
    SetContentX(ContentX() + kArrowStep);
    if (ContentX() >= oldPos + kArrowMove) isScrolling = isLeft = false;
  }

  // Every car closer than all before it is examined in turn, the nearest last, so a
  // locked car leaves the last usable one below it stored.
  float best = std::numeric_limits<float>::max();
  int usable = -1;  // the last examined car that may be taken
  for (int i = 0; i < carCount && i < static_cast<int>(carsPos.size()); ++i) {
    const float d = std::fabs(ContentX() - carsPos[static_cast<std::size_t>(i)].x);
    if (!(d < best)) continue;
    selectedCarID = i;
    SetActive(leftBut, i != 0);
    SetActive(rightBut, selectedCarID != carCount - 1);
    CheckCar(selectedCarID);
    if (acceptCar) usable = selectedCarID;
    best = d;
  }
  // "Car" ends as the last usable car of the scan; written once, and only when it
  // changes, since the scan runs every physics step.
  if (usable >= 0 && (!PlayerPrefs::HasKey(PrefKeys::kCar) || PlayerPrefs::GetInt(PrefKeys::kCar) != usable)) {
    PlayerPrefs::SetInt(PrefKeys::kCar, usable);
    PlayerPrefs::Save();
  }

  if (isScrolling) {
    isLoadCar = false;
    GetCarChar(selectedCarID);
    return;
  }
  if (selectedCarID < 0 || selectedCarID >= static_cast<int>(carsPos.size())) return;
  const float t = std::clamp(snapSpeed * Time::FixedDeltaTime(), 0.0f, 1.0f);
  const float e = 3.0f * t * t - 2.0f * t * t * t;
  const float x = carsPos[static_cast<std::size_t>(selectedCarID)].x * e + ContentX() * (1.0f - e);
  contentVector.x = x;
  transform().localPosition = {x, contentVector.y};
}

void SnapScrolling::GetCarChar(int i) {
  if (isLoadCar) return;
  if (i < 0 || i >= 10) return;
  const std::vector<Ref<CellSlot>>* bars[3] = {&cells1, &cells2, &cells3};
  for (int bar = 0; bar < 3; ++bar) {
    const std::vector<Ref<CellSlot>>& cells = *bars[bar];
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
      if (CellSlot* cell = cells[static_cast<std::size_t>(k)].get()) cell->SetLit(k < kBars[i][bar]);
    }
  }
  isLoadCar = true;
}

bool SnapScrolling::RoadDone(int index) const {
  if (!saveLoadManager) return false;
  const std::vector<bool>& road = saveLoadManager->stageLoad.road;
  return index >= 0 && index < static_cast<int>(road.size()) && road[static_cast<std::size_t>(index)];
}

void SnapScrolling::Accept() {
  SetActive(acceptPanel, true);
  if (carLockText) carLockText->text.clear();
  acceptCar = true;
}

void SnapScrolling::CheckCar(int i) {
  if (!isScrolling) return;
  if (!isScroll) {
    isScroll = true;
    if (saveLoadManager) saveLoadManager->LoadStage();
  }
  // The buy button belongs to the one car that is bought.
  if (i != kBoughtCar) SetActive(buyBut, false);
  if (i == 0) {
    Accept();
    SetActive(secondCarPanel, false);
  } else if (i == kAdCar) {
    if (PlayerPrefs::GetInt(PrefKeys::kSecondCar) == 1) {
      Accept();
      PlayerPrefs::SetInt(PrefKeys::kIndexCar, kAdCarTier);
      PlayerPrefs::Save();
      SetActive(secondCarPanel, false);
    } else {
      SetActive(secondCarPanel, true);
      SetActive(acceptPanel, false);
      acceptCar = false;
      LockCar(kAdCar);
    }
  } else if (i >= 2 && i <= 8) {
    const Unlock& rule = kUnlocks[i];
    const bool unlocked = rule.roadIndex >= 0 ? RoadDone(rule.roadIndex) : Achievements::achievPoints >= rule.points;
    if (unlocked) {
      Accept();
      PlayerPrefs::SetInt(PrefKeys::kIndexCar, rule.tier);
      PlayerPrefs::Save();
    } else {
      LockCar(i);
      acceptCar = false;
      if (i == 2) SetActive(secondCarPanel, false);
    }
  } else if (i == kBoughtCar) {
    if (PlayerPrefs::HasKey(PrefKeys::Car(10))) {
      Accept();
      // A bought car shows neither its lock nor the buy button, also after a restart.
      if (instCars.size() > kBoughtCar && instCars[kBoughtCar]) {
        if (CarComponent* model = instCars[kBoughtCar]->GetComponent<CarComponent>(); model && model->lockCar) {
          model->lockCar->SetEnabled(false);
        }
      }
      SetActive(buyBut, false);
    } else {
      LockCar(kBoughtCar);
      acceptCar = false;
    }
  }
}

void SnapScrolling::LockCar(int i) {
  auto showLock = [this](int car) {
    if (car < 0 || car >= static_cast<int>(instCars.size()) || !instCars[static_cast<std::size_t>(car)]) return;
    CarComponent* model = instCars[static_cast<std::size_t>(car)]->GetComponent<CarComponent>();
    if (model && model->lockCar) model->lockCar->SetEnabled(true);
  };
  const int lang = Localization::currentLanguage;
  if (i == kAdCar) {
    SetActive(acceptPanel, false);
    showLock(kAdCar);
  } else if (i >= 2 && i <= 8) {
    SetActive(acceptPanel, false);
    const Unlock& rule = kUnlocks[i];
    const LocalizedText& first = rule.roadIndex >= 0 ? carLevelText1 : carAchivText1;
    const LocalizedText& second = rule.roadIndex >= 0 ? carLevelText2 : carAchivText2;
    if (carLockText) carLockText->text = first[lang] + rule.middle + second[lang];
    showLock(i);
  } else if (i == kBoughtCar) {
    // Instead of the accept panel, the offer: the car's price on the buy button.
    SetActive(acceptPanel, false);
    if (carLockText) carLockText->text.clear();
    SetActive(buyBut, true);
  }
}

void SnapScrolling::UnLockCar() {
  const int c = selectedCarID;
  auto play = [this](std::size_t clip) {
    if (audioSource && clip < buyCarSound.size()) audioSource->PlayOneShot(buyCarSound[clip]);
  };
  if (Resources::money < curCost) {
    play(1);
    if (Menu* menu = Menu::instance.get()) menu->OpenNoMoney(true);
    return;
  }
  Resources* wallet = Resources::instance.get();
  if (!wallet) {
    Log::Error("garage: no Resources in the scene; the car is not bought");
    return;
  }
  wallet->ChangeMoney(-curCost);
  play(0);
  SetActive(acceptPanel, true);
  SetActive(buyBut, false);
  acceptCar = true;
  if (c >= 1 && c <= 9) {
    if (c < static_cast<int>(instCars.size()) && instCars[static_cast<std::size_t>(c)]) {
      CarComponent* model = instCars[static_cast<std::size_t>(c)]->GetComponent<CarComponent>();
      if (model && model->lockCar) model->lockCar->SetEnabled(false);
    }
    PlayerPrefs::SetString(PrefKeys::Car(c + 1), PrefKeys::kYes);
  }
  PlayerPrefs::Save();
}

void SnapScrolling::ResetClassWideState() {
  selectedCarID = 0;
}
