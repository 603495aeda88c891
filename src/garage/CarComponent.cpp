/*
 * Switches the parts of one car model to match the stored upgrades. Start picks the path by scene
 * name: "Menu" leads to LoadComponents and the garage parts, any other scene to LoadPComponents
 * and the race parts. Both reload the saved record first, then pass this car's tire, defence and
 * weapon values to the three part loaders. Without a SaveLoadManager neither does anything.
 */
#include "garage/CarComponent.h"

#include <cstddef>

#include "garage/SnapScrolling.h"
#include "persistence/SaveLoadManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr int kRocketCar = 9;
constexpr int kFullWeapon = 21;

void SetActive(const std::vector<Ref<GameObject>>& objects, std::size_t index, bool active) {
  // A list shorter than expected or an empty slot is skipped, so a model may lack some of its
  // parts.
  if (index < objects.size() && objects[index]) objects[index]->SetActive(active);
}

// 0, 0.2, 0.4 give variants 0, 1, 2; any other value gives none. Exact comparisons:
// the stored values are sums of the single-precision step.
int TireVariant(float value) {
  if (value == 0.0f) return 0;
  if (value == 0.2f) return 1;
  if (value == 0.4f) return 2;
  return -1;
}

template <class T>
T At(const SharedArray<T>& values, int car) {
  // A missing array or a car id outside it reads as zero, which the loaders show as tire variant
  // 0, no armour and no weapon.
  return values && car >= 0 && car < static_cast<int>(values->size()) ? (*values)[static_cast<std::size_t>(car)] : T{};
}

}  // namespace

CarComponent::CarComponent() {
  RegisterMethod("LoadComponents", [this] { LoadComponents(); });
  RegisterMethod("LoadPComponents", [this] { LoadPComponents(); });
}

void CarComponent::Start() {
  // A manager that is already assigned is kept; the scene is searched only when there is none.
  if (!saveLoadManager) saveLoadManager.Reset(scene().FindObjectOfType<SaveLoadManager>());
  if (scene().name() == "Menu") {
    LoadComponents();
  } else {
    LoadPComponents();
  }
}

void CarComponent::LoadComponents() {
  if (!saveLoadManager) return;
  saveLoadManager->LoadData();
  const LoadData& data = saveLoadManager->dataLoad;
  LoadTire(At(data.upTire, carID));
  LoadDef(At(data.upDefence, carID));
  LoadGun(At(data.upWeapon, carID));
}

void CarComponent::LoadPComponents() {
  if (!saveLoadManager) return;
  saveLoadManager->LoadData();
  const LoadData& data = saveLoadManager->dataLoad;
  LoadPTire(At(data.upTire, carID));
  LoadPDef(static_cast<float>(At(data.upDefence, carID)));
  LoadPGun(static_cast<float>(At(data.upWeapon, carID)));
}

void CarComponent::LoadTire(float value) {
  const int variant = TireVariant(value);
  if (variant < 0) return;
  // Exactly one variant stays on: 0.2 gives variant 1, so entry 1 is shown and entries 0 and 2 are
  // hidden.
  for (std::size_t i = 0; i < 3; ++i) SetActive(wheelsCar, i, static_cast<int>(i) == variant);
}

void CarComponent::LoadDef(int value) {
  if (value < 0 || value > 2) return;
  // The pieces add up: level 1 shows the first, level 2 shows both, and level 0 hides both.
  SetActive(defenceCar, 0, value >= 1);
  SetActive(defenceCar, 1, value == 2);
}

// Only ever switches car 9's extra piece on: nothing here takes it off again.
void CarComponent::LoadGun(int value) {
  if (value == 0) {
    SetActive(weaponCar, 0, false);
    return;
  }
  SetActive(weaponCar, 0, true);
  // The test uses the car selected in the carousel, a class-wide value, and not this model's own
  // carID.
  if (value == kFullWeapon && SnapScrolling::selectedCarID == kRocketCar) SetActive(weaponCar, 1, true);
}

void CarComponent::LoadPTire(float value) {
  const int variant = TireVariant(value);
  if (variant < 0) return;
  // Leaves the wheel's picture alone when the wheel is absent or the picture list is too short.
  auto show = [this](std::size_t wheel, int picture) {
    if (wheel >= wheelsPCar.size() || !wheelsPCar[wheel]) return;
    if (picture < static_cast<int>(wheelsPCarSprite.size())) {
      wheelsPCar[wheel]->sprite = wheelsPCarSprite[static_cast<std::size_t>(picture)];
    }
  };
  show(0, variant);
  show(1, variant);
  show(2, variant);
  // Wheel 3 has its own pictures in the second half of the list: at 0.4 the variant is 2, so it
  // takes picture 5 while the other wheels take picture 2.
  show(3, variant + 3);
}

void CarComponent::LoadPDef(float value) {
  // Exact comparison holds here because the value was converted from a whole number, and 0, 1 and
  // 2 have exact float forms.
  if (value != 0.0f && value != 1.0f && value != 2.0f) return;
  SetActive(defencePCar, 0, value >= 1.0f);
  SetActive(defencePCar, 1, value == 2.0f);
}

void CarComponent::LoadPGun(float value) {
  if (value == 0.0f) {
    SetActive(weaponPCar, 0, false);
    return;
  }
  SetActive(weaponPCar, 0, true);
  if (value == static_cast<float>(kFullWeapon) && SnapScrolling::selectedCarID == kRocketCar) {
    SetActive(weaponPCar, 1, true);
    // The button goes on together with the extra piece, and like that piece it is not switched off
    // by this method.
    if (boomButton) boomButton->SetActive(true);
  }
}
