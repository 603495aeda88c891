/*
 * Runs the garage carousel: it lays the car models in a row, moves the row under the player's hand
 * and settles on the nearest car. Start builds the models and records, for each, the content
 * position that centres it. FixedUpdate then applies arrow moves, finds the nearest car, stores
 * the last usable one under "Car" and glides into place. CheckCar decides by the roster whether a
 * car may be taken, LockCar shows what is missing, and UnLockCar pays for a car. The flags
 * isScrolling, acceptCar and isLoadCar carry state from one step to the next.
 */
#include "garage/SnapScrolling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "garage/CarComponent.h"
#include "garage/CarRoster.h"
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

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

using CarRoster::Unlock;

Unlock UnlockOf(int car) {
  const CarRoster::Car* row = CarRoster::Find(car);
  // A car without a roster row counts as Free, so Start does not touch its lock.
  return row ? row->unlock : Unlock::Free;
}

// Car keys count from one, so car 9 is looked up as Car(10). The key's presence is enough; its
// value is not read.
bool Bought(int car) { return PlayerPrefs::HasKey(PrefKeys::Car(car + 1)); }

}  // namespace

SnapScrolling::SnapScrolling() {
  RegisterMethod("SwipeLeft", [this] { SwipeLeft(); });
  RegisterMethod("SwipeRight", [this] { SwipeRight(); });
  RegisterMethod("UnLockCar", [this] { UnLockCar(); });
  // Registered methods take no argument, so each value of the flag gets its own name with the
  // argument written into it.
  RegisterMethod("Scrolling(true)", [this] { Scrolling(true); });
  RegisterMethod("Scrolling(false)", [this] { Scrolling(false); });
}

void SnapScrolling::Awake() {
  auto collect = [](const Ref<GameObject>& indicator, std::vector<Ref<CellSlot>>& cells) {
    // Emptied first so that a repeated call cannot list cells twice. A missing indicator leaves an
    // empty list, and GetCarChar then lights nothing for that bar.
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
  if (carCount != RecordSizes::kCars) {
    Log::Warning("SnapScrolling: the carousel shows " + std::to_string(carCount) + " cars, the game has " +
                 std::to_string(RecordSizes::kCars) + " (RecordSizes::kCars); rerun tools/content/make_garage.py");
  }
  carCount = std::clamp(carCount, 1, 50);
  carOffset = std::clamp(carOffset, 0, 500);
  snapSpeed = std::clamp(snapSpeed, 0.0f, 20.0f);
  // Both lists get their full size before any model is built, so an index stays equal to the car
  // id even when a template is missing and its slot stays empty.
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
    // The template's own placement is saved before the change of parent and put back after it, so
    // it counts as a position relative to the carousel.
    const Vec2 placement = car->transform().localPosition;
    car->transform().SetParent(&transform(), false);
    car->transform().localPosition = placement;
    instCars[static_cast<std::size_t>(i)].Reset(car);
    // Car 0 stays where its template puts it and keeps the recorded position {0, 0}.
    if (i == 0) continue;
    const GameObject* previous = instCars[static_cast<std::size_t>(i - 1)].get();
    const float previousX = previous ? previous->transform().localPosition.x : 0.0f;
    const CarRoster::Car* row = CarRoster::Find(i);
    const float offset = row ? row->verticalOffset : 0.0f;
    // Each car stands one width plus carOffset to the right of the one before: with widths of 300
    // and an offset of 100, car 1 is at 400 and car 2 at 800 when car 0 is at 0. A missing
    // neighbour counts as standing at 0.
    car->transform().localPosition = {previousX + width(i) + static_cast<float>(carOffset),
                                      car->transform().position().y + offset};
    // Negated because the content moves, not the car: a car at 400 is centred when the content
    // stands at -400.
    carsPos[static_cast<std::size_t>(i)] = {-car->transform().localPosition.x, -car->transform().localPosition.y};
  }

  // A bought car shows no lock, from the start (the lock checks wait for a move).
  for (int car = 0; car < static_cast<int>(instCars.size()); ++car) {
    if (UnlockOf(car) == Unlock::Bought && Bought(car)) ShowLock(car, false);
  }
  StartSequence(StopCar());
  // Must come before GetCarChar, which fills the bars for this car and then blocks further fills
  // until isLoadCar is cleared by scrolling.
  selectedCarID = StoredValues::SelectedCar();
  GetCarChar(selectedCarID);
  if (saveLoadManager) saveLoadManager->LoadStage();
  if (buyBut) {
    if (Text* price = buyBut->GetComponentInChildren<Text>(true)) price->text = "$ " + std::to_string(curCost);
  }
}

void SnapScrolling::OnDestroy() {
  // The scan may have left selectedCarID on a locked car that was only being looked at. Going back
  // to the stored car matters because the value is class-wide and outlives this scene.
  if (PlayerPrefs::HasKey(PrefKeys::kCar)) selectedCarID = StoredValues::SelectedCar();
}

Sequence SnapScrolling::StopCar() {
  // For this second FixedUpdate holds the content on the stored car; a call to Scrolling ends the
  // hold earlier.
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
  // Ignored during a move, so a second tap cannot reset oldPos and lengthen the move already under
  // way.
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
    // Takes the last width as the spacing of all cars: with 300 and an offset of 100, car 2 puts
    // the content at -800.
    SetContentX(-(lastWidth + static_cast<float>(carOffset)) * static_cast<float>(selectedCarID));
    CheckCar(selectedCarID);
  }
  if (isRight) {
    // Set on each step of the move so that CheckCar treats it like a drag; when the distance is
    // covered both flags drop and the glide below takes over.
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
    // With the content at -500 and cars at 0, -400 and -800 the distances are 500, 100 and 300:
    // cars 0 and 1 are examined, car 2 is passed over, and car 1 stays selected.
    const float d = std::fabs(ContentX() - carsPos[static_cast<std::size_t>(i)].x);
    if (!(d < best)) continue;
    selectedCarID = i;
    SetActive(leftBut, i != 0);
    SetActive(rightBut, selectedCarID != carCount - 1);
    CheckCar(selectedCarID);
    // CheckCar renews acceptCar only while scrolling; at rest the answer of the last moving step
    // still applies.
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
    // Cleared on each moving step so that the bars follow the car passing by. The early return
    // keeps the glide from pulling against the drag.
    isLoadCar = false;
    GetCarChar(selectedCarID);
    return;
  }
  if (selectedCarID < 0 || selectedCarID >= static_cast<int>(carsPos.size())) return;
  // The limit of 1 keeps a high speed or a long step from carrying the content past the car.
  const float t = std::clamp(snapSpeed * Time::FixedDeltaTime(), 0.0f, 1.0f);
  // Smoothstep weight for this step: snapSpeed 10 with a step of 0.02 gives t = 0.2 and e = 0.12 -
  // 0.016 = 0.104, so about a tenth of the remaining distance is covered each time.
  const float e = 3.0f * t * t - 2.0f * t * t * t;
  const float x = carsPos[static_cast<std::size_t>(selectedCarID)].x * e + ContentX() * (1.0f - e);
  contentVector.x = x;
  transform().localPosition = {x, contentVector.y};
}

void SnapScrolling::GetCarChar(int i) {
  if (isLoadCar) return;
  const CarRoster::Car* row = CarRoster::Find(i);
  if (!row) return;
  const int lit[3] = {row->speed, row->power, row->grip};
  const std::vector<Ref<CellSlot>>* bars[3] = {&cells1, &cells2, &cells3};
  for (int bar = 0; bar < 3; ++bar) {
    const std::vector<Ref<CellSlot>>& cells = *bars[bar];
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
      // A value of 3 lights cells 0, 1 and 2 and darkens the rest; a value above the number of
      // cells lights them all.
      if (CellSlot* cell = cells[static_cast<std::size_t>(k)].get()) cell->SetLit(k < lit[bar]);
    }
  }
  isLoadCar = true;
}

bool SnapScrolling::RoadDone(int index) const {
  // Without a manager, or with an index outside the record, the road counts as not done, so the
  // car stays locked.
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
  // At rest nothing is rechecked: panels, lock and acceptCar keep their last state.
  if (!isScrolling) return;
  // The scan calls this for several cars on each step, so the stage record is reloaded on the
  // first moving check and skipped while the flag stays set.
  if (!isScroll) {
    isScroll = true;
    if (saveLoadManager) saveLoadManager->LoadStage();
  }
  const CarRoster::Car* row = CarRoster::Find(i);
  if (!row) return;
  // The buy button belongs to the cars that are bought, the video offer to the ad car.
  if (row->unlock != Unlock::Bought) SetActive(buyBut, false);
  if (row->unlock != Unlock::Ad) SetActive(secondCarPanel, false);
  switch (row->unlock) {
    case Unlock::Free:
      Accept();
      break;
    case Unlock::Ad:
      if (PlayerPrefs::GetInt(PrefKeys::kSecondCar) == 1) {
        Accept();
        // The tier is written whenever a usable car of this kind is examined, so the last one
        // examined in a scan decides the stored value. Free and bought cars leave it unchanged.
        PlayerPrefs::SetInt(PrefKeys::kIndexCar, row->tier);
        PlayerPrefs::Save();
        SetActive(secondCarPanel, false);
      } else {
        SetActive(secondCarPanel, true);
        SetActive(acceptPanel, false);
        acceptCar = false;
        LockCar(i);
      }
      break;
    case Unlock::Road:
    case Unlock::Points: {
      // Reaching the limit exactly is enough: car 4 opens at 15000 points. Car 2 instead needs
      // road entry 3 to be done.
      const bool unlocked =
          row->unlock == Unlock::Road ? RoadDone(row->roadIndex) : Achievements::achievPoints >= row->points;
      if (unlocked) {
        Accept();
        PlayerPrefs::SetInt(PrefKeys::kIndexCar, row->tier);
        PlayerPrefs::Save();
      } else {
        LockCar(i);
        acceptCar = false;
      }
      break;
    }
    case Unlock::Bought:
      if (Bought(i)) {
        Accept();
        // A bought car shows neither its lock nor the buy button, also after a restart.
        ShowLock(i, false);
        SetActive(buyBut, false);
      } else {
        LockCar(i);
        acceptCar = false;
      }
      break;
  }
}

void SnapScrolling::ShowLock(int car, bool shown) {
  // Covers a car whose template was missing, since its slot is still empty.
  if (car < 0 || car >= static_cast<int>(instCars.size()) || !instCars[static_cast<std::size_t>(car)]) return;
  CarComponent* model = instCars[static_cast<std::size_t>(car)]->GetComponent<CarComponent>();
  if (model && model->lockCar) model->lockCar->SetEnabled(shown);
}

void SnapScrolling::LockCar(int i) {
  const CarRoster::Car* row = CarRoster::Find(i);
  if (!row) return;
  const int lang = Localization::currentLanguage;
  switch (row->unlock) {
    case Unlock::Free:
      break;
    case Unlock::Ad:
      SetActive(acceptPanel, false);
      ShowLock(i, true);
      break;
    case Unlock::Road:
    case Unlock::Points: {
      SetActive(acceptPanel, false);
      const LocalizedText& first = row->unlock == Unlock::Road ? carLevelText1 : carAchivText1;
      const LocalizedText& second = row->unlock == Unlock::Road ? carLevelText2 : carAchivText2;
      // The middle part brings its own spaces and comma, such as " 1, ", so the three pieces are
      // joined without separators.
      if (carLockText) carLockText->text = first[lang] + row->middle + second[lang];
      ShowLock(i, true);
      break;
    }
    case Unlock::Bought:
      // Instead of the accept panel, the offer: the car's price on the buy button.
      SetActive(acceptPanel, false);
      if (carLockText) carLockText->text.clear();
      SetActive(buyBut, true);
      break;
  }
}

void SnapScrolling::UnLockCar() {
  const int c = selectedCarID;
  auto play = [this](std::size_t clip) {
    if (audioSource && clip < buyCarSound.size()) audioSource->PlayOneShot(buyCarSound[clip]);
  };
  // The price is checked before anything changes, because ChangeMoney itself does not refuse a
  // purchase. Having exactly the price is enough.
  if (Resources::money < curCost) {
    play(1);
    if (Menu* menu = Menu::instance.get()) menu->OpenNoMoney(true);
    return;
  }
  Resources* wallet = Resources::instance.get();
  // Leaves before the car is marked as bought, so without a wallet it is neither paid for nor
  // unlocked.
  if (!wallet) {
    Log::Error("garage: no Resources in the scene; the car is not bought");
    return;
  }
  wallet->ChangeMoney(-curCost);
  play(0);
  SetActive(acceptPanel, true);
  SetActive(buyBut, false);
  acceptCar = true;
  // Car 0 is left out, as it is free and has no purchase to record. Car 9 is recorded under
  // Car(10), the key that Bought looks for.
  if (c >= 1 && c < RecordSizes::kCars) {
    ShowLock(c, false);
    PlayerPrefs::SetString(PrefKeys::Car(c + 1), PrefKeys::kYes);
  }
  // ChangeMoney saved the new amount before the purchase key was set, so the key needs a save of
  // its own.
  PlayerPrefs::Save();
}

void SnapScrolling::ResetClassWideState() {
  selectedCarID = 0;
}
