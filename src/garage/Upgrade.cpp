/*
 * Turns the selected car's accumulated upgrade values into levels, lit cells, part pictures and
 * price labels, and sells the next level. A refresh goes through UpdateAll: darken and reload,
 * derive the levels, then write the prices. A purchase in UpgradeDone checks level and money,
 * pays, adds one step to the shared value array, derives the level again, saves, and refreshes
 * labels and money. Both paths use the same UpdateUp methods, and their `up` flag keeps a plain
 * refresh from counting achievements. Prices come from the derived levels, not from the raw
 * values, so UpdateAll has to run for a newly selected car before its prices or purchases are
 * right.
 */
#include "garage/Upgrade.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "garage/CarComponent.h"
#include "garage/CellSlot.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "menu/Menu.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

Instance<Upgrade> Upgrade::instance;

namespace {

// In component index order, and equal to the lengths of the cost tables in the header. Change both
// together: a maximum above its table's length would offer a level that BasePrice prices at 0.
constexpr int kMaxLevels[Upgrade::kComponents] = {7, 3, 3, 6, 8, 3, 2, 7};
// Also compared against in UpgradeDone, so a label showing this text blocks the purchase.
constexpr const char* kMaxText = "Max";

// Black tints the picture of an armour or weapon whose value is still 0; white shows it in its own
// colours again.
const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::string Dollars(int amount) { return "$ " + std::to_string(amount); }

// Exact comparisons on purpose: the values are sums of the single-precision steps,
// which land exactly on these constants.
int FloatLevel(float value, std::initializer_list<float> levelValues, int firstLevel) {
  // The result is firstLevel plus the position of the match: 0.4 in {0.0, 0.2, 0.4} with
  // firstLevel 1 gives 3. A value not in the list gives -1, which StoreLevel ignores.
  int level = firstLevel;
  for (float v : levelValues) {
    if (value == v) return level;
    ++level;
  }
  return -1;
}

// A missing array or a car id out of range reads as zero, so callers need no checks of their own.
template <class T>
T At(const SharedArray<T>& values, int car) {
  return values && car >= 0 && car < static_cast<int>(values->size()) ? (*values)[static_cast<std::size_t>(car)] : T{};
}

// Writes into the shared array itself, so whoever holds the same array sees the new value. A
// missing array or a bad car id changes nothing.
template <class T>
void Add(const SharedArray<T>& values, int car, T step) {
  if (values && car >= 0 && car < static_cast<int>(values->size())) (*values)[static_cast<std::size_t>(car)] += step;
}

void PlayFirstClip(GameObject* object) {
  if (!object) return;
  if (Animation* animation = object->GetComponent<Animation>()) {
    // An object with no clips listed is asked for a clip named "Play".
    animation->Play(animation->clips.empty() ? std::string("Play") : animation->clips.front());
  }
}

// An index outside the list leaves the current picture in place, which also covers a car without
// pictures.
void SetSprite(Image* image, const std::vector<std::string>& sprites, int index) {
  if (!image || index < 0 || index >= static_cast<int>(sprites.size())) return;
  image->sprite = sprites[static_cast<std::size_t>(index)];
}

}  // namespace

// Empty rather than null until the first LoadData shares the loaded arrays, so a
// reader never dereferences nothing.
Upgrade::Upgrade()
    : upSpeed(MakeSharedArray<int>(std::vector<int>(kCars, 0))),
      upSusp(MakeSharedArray<float>(std::vector<float>(kCars, 0.0f))),
      upTire(MakeSharedArray<float>(std::vector<float>(kCars, 0.0f))),
      upBoost(MakeSharedArray<float>(std::vector<float>(kCars, 0.0f))),
      upTank(MakeSharedArray<int>(std::vector<int>(kCars, 0))),
      upRecovery(MakeSharedArray<int>(std::vector<int>(kCars, 0))),
      upDefence(MakeSharedArray<int>(std::vector<int>(kCars, 0))),
      upWeapon(MakeSharedArray<int>(std::vector<int>(kCars, 0))) {
  for (int i = 0; i < kComponents; ++i) {
    // The index is captured by value, so each registered name keeps its own component after the
    // loop has moved on.
    RegisterMethod("UpgradeDone" + std::to_string(i), [this, i] { UpgradeDone(i); });
  }
  RegisterMethod("ShowDescription", [this] { ShowDescription(true); });
  RegisterMethod("HideDescription", [this] { ShowDescription(false); });
  RegisterMethod("UpdateAll", [this] { UpdateAll(); });
  RegisterMethod("HideNoMoney", [this] {
    if (noMoney) noMoney->gameObject().SetActive(false);
  });
}

Upgrade::~Upgrade() = default;

void Upgrade::Awake() {
  // A second window leaves the first one published and stops here, with no cells collected.
  if (instance && instance.get() != this) return;
  instance.Publish(this);
  for (int i = 0; i < kComponents; ++i) {
    std::vector<Ref<CellSlot>>& cells = Cells(i);
    // Cleared first so that running again does not collect the same cells twice. A component
    // without a progress entry keeps an empty list, and lighting it does nothing.
    cells.clear();
    if (i >= static_cast<int>(progress.size()) || !progress[static_cast<std::size_t>(i)]) continue;
    for (CellSlot* cell : progress[static_cast<std::size_t>(i)]->GetComponentsInChildren<CellSlot>(true)) {
      cells.emplace_back(cell);
    }
  }
  ShowMoney();
}

void Upgrade::Start() {
  // The scene's save manager hands the loaded arrays to the garage it knows.
  if (saveLoadManager && !saveLoadManager->upgrade) saveLoadManager->upgrade.Reset(this);
  ShowMoney();
  // The window is built open, so that it registers and the achievements find it at
  // creation; it starts closed, and the menu opens it.
  if (startClosed) gameObject().SetActive(false);
}

// Returns the live array, so StoreLevel writes through it. An index outside 0..7 lands on the
// weapon's array; UpgradeDone therefore checks its index before calling this.
std::array<int, Upgrade::kCars>& Upgrade::Levels(int i) {
  switch (i) {
    case 0: return val1;
    case 1: return val2;
    case 2: return val3;
    case 3: return val4;
    case 4: return val5;
    case 5: return val6;
    case 6: return val7;
    default: return val8;
  }
}

std::vector<Ref<CellSlot>>& Upgrade::Cells(int i) {
  switch (i) {
    case 0: return cells1;
    case 1: return cells2;
    case 2: return cells3;
    case 3: return cells4;
    case 4: return cells5;
    case 5: return cells6;
    case 6: return cells7;
    default: return cells8;
  }
}

int Upgrade::MaxLevel(int i) { return i >= 0 && i < kComponents ? kMaxLevels[i] : 0; }

int Upgrade::BasePrice(int i, int level) const {
  // The tables differ in length, hence the generic lambda. A level at or past the end gives 0:
  // armour has two prices, so level 2 has none. Callers compare with MaxLevel first, or a finished
  // component would look free.
  auto pick = [level](const auto& table) {
    return level >= 0 && level < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(level)] : 0;
  };
  switch (i) {
    case 0: return pick(costSpeed);
    case 1: return pick(costSusp);
    case 2: return pick(costTire);
    case 3: return pick(costBoost);
    case 4: return pick(costTank);
    case 5: return pick(costRec);
    case 6: return pick(costDef);
    case 7: return pick(costGun);
    default: return 0;
  }
}

Text* Upgrade::CostText(int i) const {
  switch (i) {
    case 0: return costSpeedText.get();
    case 1: return costSuspText.get();
    case 2: return costTireText.get();
    case 3: return costBoostText.get();
    case 4: return costTankText.get();
    case 5: return costRecText.get();
    case 6: return costDefText.get();
    case 7: return costGunText.get();
    default: return nullptr;
  }
}

// An entry set in carUI wins over the model under `content`. The result may be null, and the part
// pictures are then left as they are.
CarComponent* Upgrade::CarUI(int car) const {
  if (car >= 0 && car < static_cast<int>(carUI.size()) && carUI[static_cast<std::size_t>(car)]) {
    return carUI[static_cast<std::size_t>(car)].get();
  }
  if (!content) return nullptr;
  Transform* model = content->transform().GetChild(car);
  return model ? model->gameObject().GetComponent<CarComponent>() : nullptr;
}

// A level of -1 means the value matched no known step; the previous level then stays and no
// achievement is counted.
void Upgrade::StoreLevel(int component, int level, bool reachedMax) {
  const int c = SnapScrolling::selectedCarID;
  if (level < 0 || c < 0 || c >= kCars) return;
  Levels(component)[static_cast<std::size_t>(c)] = level;
  if (reachedMax) UpdateAchiev();
}

// Cells are only lit here; ClearAll darkens them.
void Upgrade::LightCells(int component) {
  const int c = SnapScrolling::selectedCarID;
  if (c < 0 || c >= kCars) return;
  const int level = Levels(component)[static_cast<std::size_t>(c)];
  std::vector<Ref<CellSlot>>& cells = Cells(component);
  // Level 3 lights cells 0, 1 and 2. The second limit covers a row with fewer cells than levels.
  for (int k = 0; k < level && k < static_cast<int>(cells.size()); ++k) {
    if (CellSlot* cell = cells[static_cast<std::size_t>(k)].get()) cell->SetLit(true);
  }
}

void Upgrade::UpdateUpSpeed(int i, bool up) {
  // 300 gives level 3. Zero or a value between steps stores nothing, and the cells are lit from
  // the level already held.
  if (i >= 100 && i <= 700 && i % 100 == 0) StoreLevel(0, i / 100, i == 700 && up);
  LightCells(0);
}

void Upgrade::UpdateUpSuspension(float i, bool up) {
  StoreLevel(1, FloatLevel(i, {1.0f, 2.0f, 3.0f}, 1), i == 3.0f && up);
  LightCells(1);
}

void Upgrade::UpdateUpTire(float i, bool up) {
  // Zero already counts as level 1 here, unlike the other components. The first purchase after a
  // refresh is therefore priced from the second table entry, 23, and two steps of 0.2 reach the
  // maximum of 3.
  const int level = FloatLevel(i, {0.0f, 0.2f, 0.4f}, 1);
  StoreLevel(2, level, i == 0.4f && up);
  if (level > 0) {
    // Level 1 shows picture 0, so the untouched car has a tire picture too.
    if (CarComponent* car = CarUI(SnapScrolling::selectedCarID)) SetSprite(wheel.get(), car->wheels, level - 1);
  }
  LightCells(2);
}

void Upgrade::UpdateUpBoost(float i, bool up) {
  StoreLevel(3, FloatLevel(i, {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f}, 1), i == 0.3f && up);
  LightCells(3);
}

void Upgrade::UpdateUpTank(int i, bool up) {
  // Each level is worth 7: 21 gives level 3, and 56 gives the maximum of 8.
  if (i >= 7 && i <= 56 && i % 7 == 0) StoreLevel(4, i / 7, i == 56 && up);
  LightCells(4);
}

void Upgrade::UpdateUpRecovery(int i, bool up) {
  if (i >= 1 && i <= 3) StoreLevel(5, i, i == 3 && up);
  LightCells(5);
}

void Upgrade::UpdateUpDef(int i, bool up) {
  CarComponent* car = CarUI(SnapScrolling::selectedCarID);
  // A named empty list gives the reference below something to bind to when the car has no model;
  // SetSprite then finds every index out of range.
  const std::vector<std::string> none;
  const std::vector<std::string>& sprites = car ? car->defence : none;
  // Zero is a real level here and must be stored: it shows the first armour picture in black
  // without its shadow. Values 1 and 2 show pictures 0 and 1.
  if (i == 0) {
    StoreLevel(6, 0, false);
    SetSprite(defence.get(), sprites, 0);
    if (defence) defence->color = kBlack;
    if (defenceShadow) defenceShadow->SetEnabled(false);
  } else {
    if (i == 1 || i == 2) StoreLevel(6, i, i == 2 && up);
    if (defenceShadow) defenceShadow->SetEnabled(true);
    if (i == 1 || i == 2) {
      SetSprite(defence.get(), sprites, i - 1);
      SetSprite(defenceShadow.get(), sprites, i - 1);
      if (defence) defence->color = kWhite;
    }
  }
  LightCells(6);
}

void Upgrade::UpdateUpGun(int i, bool up) {
  CarComponent* car = CarUI(SnapScrolling::selectedCarID);
  const std::vector<std::string> none;
  const std::vector<std::string>& sprites = car ? car->weapons : none;
  if (i == 0) {
    StoreLevel(7, 0, false);
    SetSprite(weapon.get(), sprites, 0);
    if (weapon) weapon->color = kBlack;
    if (weaponShadow) weaponShadow->SetEnabled(false);
  } else {
    // Each level is worth 3, so 21 gives the maximum of 7. Every weapon level uses picture 0; only
    // the colour and the shadow tell a bought weapon from a missing one.
    if (i >= 3 && i <= 21 && i % 3 == 0) {
      StoreLevel(7, i / 3, i == 21 && up);
      SetSprite(weapon.get(), sprites, 0);
      SetSprite(weaponShadow.get(), sprites, 0);
    }
    if (weaponShadow) weaponShadow->SetEnabled(true);
    if (weapon) weapon->color = kWhite;
  }
  LightCells(7);
}

void Upgrade::UpdateCost() {
  const int c = SnapScrolling::selectedCarID;
  if (c < 0 || c >= kCars) return;
  for (int i = 0; i < kComponents; ++i) {
    Text* label = CostText(i);
    if (!label) continue;
    const int level = Levels(i)[static_cast<std::size_t>(c)];
    // A tire at level 1 on car id 2 costs 23 × 3, shown as "$ 69". The level test comes first
    // because BasePrice has no entry at the maximum.
    label->text = level < MaxLevel(i) ? Dollars(BasePrice(i, level) * (c + 1)) : kMaxText;
  }
}

void Upgrade::UpgradeDone(int i) {
  if (i < 0 || i >= kComponents) return;
  // Leaves before Menu::curUpgrade changes, so pressing a finished component keeps the menu's
  // previous choice.
  if (Text* label = CostText(i); label && label->text == kMaxText) return;
  Menu::curUpgrade = i;
  const int c = SnapScrolling::selectedCarID;
  if (c < 0 || c >= kCars) return;
  const int level = Levels(i)[static_cast<std::size_t>(c)];
  // Also without a label: a component at its maximum has nothing left to sell.
  if (level >= MaxLevel(i)) return;
  // Speed at level 2 on car id 3 costs 65 × 4 = 260. Having exactly that much is enough.
  const int price = BasePrice(i, level) * (c + 1);

  if (Resources::money < price) {
    if (noMoney) {
      // The notice waits hidden until it is needed, and hides again a moment later.
      noMoney->gameObject().SetActive(true);
      PlayFirstClip(&noMoney->gameObject());
      // Drops the pending hide, so pressing again keeps the notice up for the full time from the
      // last press.
      CancelInvoke("HideNoMoney");
      Invoke("HideNoMoney", kNoMoneySeconds);
    }
    return;
  }
  // Payment comes before the value changes, so without a wallet nothing has been added yet.
  if (Resources* wallet = Resources::instance.get()) {
    wallet->ChangeMoney(-price);
  } else {
    Log::Error("garage: no Resources in the scene; the purchase is not made");
    return;
  }

  // The value is raised first and then read back, because the UpdateUp methods derive the level
  // from the accumulated value. A component reaching its maximum runs UpdateAchiev inside this
  // switch, before the upgrade is saved.
  switch (i) {
    case 0: Add(upSpeed, c, speedStep); UpdateUpSpeed(At(upSpeed, c), true); break;
    case 1: Add(upSusp, c, suspStep); UpdateUpSuspension(At(upSusp, c), true); break;
    case 2: Add(upTire, c, tireStep); UpdateUpTire(At(upTire, c), true); break;
    case 3: Add(upBoost, c, boostStep); UpdateUpBoost(At(upBoost, c), true); break;
    case 4: Add(upTank, c, tankStep); UpdateUpTank(At(upTank, c), true); break;
    case 5: Add(upRecovery, c, recStep); UpdateUpRecovery(At(upRecovery, c), true); break;
    case 6: Add(upDefence, c, defStep); UpdateUpDef(At(upDefence, c), true); break;
    default: Add(upWeapon, c, gunStep); UpdateUpGun(At(upWeapon, c), true); break;
  }
  // The part the menu shows on the car when the window closes: the new tires, the
  // new armour, or the weapon when it first appears.
  if (Menu* menu = Menu::instance.get()) {
    if (i == 2) menu->curComponentUp = 0;
    if (i == 6) menu->curComponentUp = 2;
    // Equality with one step holds only for the first weapon purchase; later ones leave
    // curComponentUp alone.
    if (i == 7 && At(upWeapon, c) == gunStep) menu->curComponentUp = 1;
  }

  if (!Settings::noSound) {
    if (AudioSource* sound = gameObject().GetComponent<AudioSource>()) sound->Play();
  }
  if (upgrades) {
    if (Transform* row = upgrades->transform().GetChild(i)) {
      if (Transform* bought = row->GetChild(5)) PlayFirstClip(&bought->gameObject());
    }
  }
  if (saveLoadManager) {
    // Writes the records of all cars from the arrays held here, not just the selected car's.
    for (int car = 0; car < kCars; ++car) {
      saveLoadManager->SaveUpgrade(car, At(upSpeed, car), At(upSusp, car), At(upTire, car), At(upBoost, car),
                                   At(upTank, car), At(upRecovery, car), At(upDefence, car), At(upWeapon, car));
    }
  } else {
    Log::Error("garage: no SaveLoadManager linked; the upgrade is not stored");
  }
  // Must follow the switch, which stored the level that the new price is looked up with.
  UpdateCost();
  ShowMoney();
}

void Upgrade::UpdateAchiev() {
  const int c = SnapScrolling::selectedCarID;
  // The order of the additions is part of the rule: single precision, this order.
  float s = At(upSusp, c);
  s += static_cast<float>(At(upSpeed, c));
  s += At(upTire, c);
  s += At(upBoost, c);
  s += static_cast<float>(At(upTank, c));
  s += static_cast<float>(At(upRecovery, c));
  s += static_cast<float>(At(upDefence, c));
  s += static_cast<float>(At(upWeapon, c));
  s *= 10.0f;
  // 785.7 × 10: every component of the car is at its maximum.
  if (static_cast<int>(s) == 7857) {
    // A fully upgraded car adds to this count and, while the count is still below 3, also falls
    // through to count its last component below.
    PlayerPrefs::SetInt(PrefKeys::Achiev(1), StoredValues::NextCount(PrefKeys::Achiev(1)));
    PlayerPrefs::Save();
  }
  // Once three is reached, every later maximum reports this achievement again and the
  // single-component count stops growing.
  if (PlayerPrefs::GetInt(PrefKeys::Achiev(1)) >= 3) {
    Report(1, PlayerPrefs::GetInt(PrefKeys::Achiev(1)));
    return;
  }
  const int maxed = StoredValues::NextCount(PrefKeys::Achiev(0));
  PlayerPrefs::SetInt(PrefKeys::Achiev(0), maxed);
  PlayerPrefs::Save();
  Report(0, maxed);

  // The total and the rating are updated only when a player name is stored.
  if (PlayerPrefs::HasKey(PrefKeys::kPlayerName)) {
    PlayerPrefs::SetInt(PrefKeys::kTotalAchievs,
                        StoredValues::AddClamped(StoredValues::Count(PrefKeys::kAchievements),
                                                 Achievements::GetTimeAchievPoints()));
    Championship* rating = championship ? championship.get() : scene().FindObjectOfType<Championship>();
    if (rating) rating->SaveRating(PlayerPrefs::GetInt(PrefKeys::kTotalAchievs));
  }
}

void Upgrade::Report(int id, int value) {
  // A copy: a listener may register or leave while it is told.
  const auto listeners = onGetAchievCallBack;
  for (const auto& listener : listeners) listener(id, value);
}

void Upgrade::ClearAll() {
  for (int i = 0; i < kComponents; ++i) {
    std::vector<Ref<CellSlot>>& cells = Cells(i);
    for (int k = 0; k < kMaxLevels[i] && k < static_cast<int>(cells.size()); ++k) {
      if (CellSlot* cell = cells[static_cast<std::size_t>(k)].get()) cell->SetLit(false);
    }
  }
  // Reloading replaces what the values show with the stored record, so a purchase has to be saved
  // before the next refresh.
  if (saveLoadManager) saveLoadManager->LoadData();
}

void Upgrade::UpdateAll() {
  // Must come first: LightCells never darkens, so cells of a previously shown car with higher
  // levels would stay lit.
  ClearAll();
  const int c = SnapScrolling::selectedCarID;
  // The garage's arrays are dataLoad's once LoadData has linked them; read dataLoad
  // itself so an unlinked garage still shows what is stored.
  if (saveLoadManager) {
    const LoadData& data = saveLoadManager->dataLoad;
    // `up` is false throughout, so showing a car that is already at a maximum counts no
    // achievement.
    UpdateUpSpeed(At(data.upSpeed, c), false);
    UpdateUpSuspension(At(data.upSusp, c), false);
    UpdateUpTire(At(data.upTire, c), false);
    UpdateUpBoost(At(data.upBoost, c), false);
    UpdateUpTank(At(data.upTank, c), false);
    UpdateUpRecovery(At(data.upRecovery, c), false);
    UpdateUpDef(At(data.upDefence, c), false);
    UpdateUpGun(At(data.upWeapon, c), false);
  } else {
    UpdateUpSpeed(At(upSpeed, c), false);
    UpdateUpSuspension(At(upSusp, c), false);
    UpdateUpTire(At(upTire, c), false);
    UpdateUpBoost(At(upBoost, c), false);
    UpdateUpTank(At(upTank, c), false);
    UpdateUpRecovery(At(upRecovery, c), false);
    UpdateUpDef(At(upDefence, c), false);
    UpdateUpGun(At(upWeapon, c), false);
  }
  // Last, because the labels read the levels the calls above have just derived.
  UpdateCost();
}

void Upgrade::ShowDescription(bool show) {
  if (upgrades) {
    for (int i = 0; i < kComponents; ++i) {
      Transform* row = upgrades->transform().GetChild(i);
      if (!row) continue;
      // The two views are switched in opposite directions, so a row with both children shows one
      // at a time.
      if (Transform* description = row->GetChild(4)) description->gameObject().SetActive(show);
      if (Transform* normal = row->GetChild(0)) normal->gameObject().SetActive(!show);
    }
  }
  if (hideInfo) hideInfo->SetActive(show);
}

void Upgrade::ShowMoney() {
  if (playerMoney) playerMoney->text = Dollars(Resources::money);
}
