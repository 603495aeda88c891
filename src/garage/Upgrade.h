#pragma once

#include <array>
#include <functional>
#include <vector>

#include "persistence/RecordSizes.h"
#include "persistence/SharedArray.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Animation;
class CarComponent;
class CellSlot;
class Championship;
class Image;
class SaveLoadManager;
class Text;

// The garage's upgrade window: eight components of the selected car, bought one
// level at a time. For each component a row of lit cells (one per level), the
// price of the next level or "Max", and pictures of the current tire, armour and
// weapon.
//
// Its eight value arrays (index = car id, accumulated upgrade values) are the
// arrays of SaveLoadManager::dataLoad once LoadData has run: a purchase written
// here is what the car and the world read.
//
// Component index order, used by every operation, by the rows under `upgrades`,
// the cell groups under `progress` and the price labels: 0 speed, 1 suspension,
// 2 tire, 3 boost, 4 tank, 5 recovery, 6 defence, 7 weapon.
class Upgrade final : public Component {
 public:
  Upgrade();
  ~Upgrade() override;

  static constexpr int kComponents = 8;
  static constexpr int kCars = RecordSizes::kCars;

  // What one purchase adds to a component's value.
  static constexpr int speedStep = 100;
  static constexpr float suspStep = 1.0f;
  static constexpr float tireStep = 0.2f;
  static constexpr float boostStep = 0.05f;
  static constexpr int tankStep = 7;
  static constexpr int recStep = 1;
  static constexpr int defStep = 1;
  static constexpr int gunStep = 3;

  static Instance<Upgrade> instance;
  // Game seconds the not-enough-money notice stays up.
  static constexpr float kNoMoneySeconds = 1.5f;

  // Base price of each level (level 0, 1, ...); a car pays base × (car id + 1).
  // Their lengths are the maximum levels.
  const std::array<int, 7> costSpeed{8, 20, 65, 104, 146, 186, 198};
  const std::array<int, 3> costSusp{12, 36, 72};
  const std::array<int, 3> costTire{11, 23, 58};
  const std::array<int, 6> costBoost{21, 60, 110, 174, 203, 248};
  const std::array<int, 8> costTank{12, 37, 94, 182, 275, 298, 315, 330};
  const std::array<int, 3> costRec{18, 68, 145};
  const std::array<int, 2> costDef{46, 98};
  const std::array<int, 7> costGun{10, 27, 46, 82, 112, 140, 165};

  SharedArray<int> upSpeed;
  SharedArray<float> upSusp;
  SharedArray<float> upTire;
  SharedArray<float> upBoost;
  SharedArray<int> upTank;
  SharedArray<int> upRecovery;
  SharedArray<int> upDefence;
  SharedArray<int> upWeapon;

  // The level last derived for each car, one array per component in index order.
  // Display state: rebuilt for the selected car whenever the window opens or closes.
  std::array<int, kCars> val1{}, val2{}, val3{}, val4{}, val5{}, val6{}, val7{}, val8{};

  // --- scene values ---
  std::vector<Ref<GameObject>> progress;  // 8: the cells of component i are the CellSlots under entry i
  Ref<GameObject> upgrades;               // parent of the eight rows; of each row child 0 is the normal
                                          // view, 4 the description, 5 the purchase animation
  Ref<GameObject> hideInfo;               // shown while the descriptions are
  Ref<Image> wheel, defence, weapon, defenceShadow, weaponShadow;
  Ref<Text> costSpeedText, costSuspText, costTireText, costBoostText, costTankText, costRecText, costDefText,
      costGunText;
  // Source of the part pictures, index = car id. An entry left empty is taken from
  // child c of `content` (the carousel creates the models when the scene starts).
  std::vector<Ref<CarComponent>> carUI;
  Ref<SaveLoadManager> saveLoadManager;
  Ref<GameObject> content;  // the garage's car models, child i is car i
  Ref<Championship> championship;
  Ref<Text> playerMoney;
  Ref<Animation> noMoney;  // the not-enough-money notice; shown when it plays
  // The window's object is made active (so this registers at creation) and closes
  // itself when the scene starts.
  bool startClosed = false;

  // Achievement reports (id, value). The achievements register here.
  std::vector<std::function<void(int id, int value)>> onGetAchievCallBack;

  // The cells found under `progress` at creation (7, 3, 3, 6, 8, 3, 2 and 7 are used).
  std::vector<Ref<CellSlot>> cells1, cells2, cells3, cells4, cells5, cells6, cells7, cells8;

  void Awake() override;
  void Start() override;

  // Buys the next level of component i for the selected car (the eight buy buttons,
  // "UpgradeDone0".."UpgradeDone7"). At the maximum it does nothing at all; without
  // the money it plays the no-money notice and changes nothing.
  void UpgradeDone(int i);

  // Derive the selected car's level of a component from its value, light its cells,
  // update the part pictures; `up` is true only right after a purchase, and then a
  // component reaching its maximum is reported.
  void UpdateUpSpeed(int i, bool up);
  void UpdateUpSuspension(float i, bool up);
  void UpdateUpTire(float i, bool up);
  void UpdateUpBoost(float i, bool up);
  void UpdateUpTank(int i, bool up);
  void UpdateUpRecovery(int i, bool up);
  void UpdateUpDef(int i, bool up);
  void UpdateUpGun(int i, bool up);

  // Refreshes every row for the selected car from the loaded record.
  void UpdateAll();
  // Darkens every cell and reloads the upgrade record.
  void ClearAll();
  // The eight price labels for the selected car: "$ " and the price, or "Max".
  void UpdateCost();
  // Rows between their normal view and their description ("ShowDescription",
  // "HideDescription").
  void ShowDescription(bool show);
  // Achievement bookkeeping after a purchase brought a component to its maximum.
  void UpdateAchiev();

  // The level array of component i (0..7), and its maximum level.
  std::array<int, kCars>& Levels(int i);
  static int MaxLevel(int i);
  // Base price of component i at a level.
  int BasePrice(int i, int level) const;
  // The price label of component i.
  Text* CostText(int i) const;

 private:
  std::vector<Ref<CellSlot>>& Cells(int i);
  void StoreLevel(int component, int level, bool reachedMax);
  void LightCells(int component);
  CarComponent* CarUI(int car) const;
  void Report(int id, int value);
  void ShowMoney();
};
