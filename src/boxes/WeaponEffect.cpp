/*
 * Sets the shared ammunition count from the stored weapon level of the selected car, then writes
 * the count to a label and registers the effect.
 */
#include "boxes/WeaponEffect.h"

#include <string>

#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "world/Weapon.h"

void WeaponEffect::Use() {
  Scene& scene = SceneManager::GetActiveScene();
  if (SaveLoadManager* saves = scene.FindObjectOfType<SaveLoadManager>()) {
    const int car = StoredValues::SelectedCar();
    const auto& levels = saves->dataLoad.upWeapon;
    // Without a level table, or with a car index outside it, patronCount keeps its old value and
    // the label below still shows that.
    if (levels && car >= 0 && car < static_cast<int>(levels->size())) {
      Weapon::patronCount = (*levels)[static_cast<std::size_t>(car)];
    }
  }
  if (GameObject* label = scene.Find("PatronCount")) {
    if (Text* text = label->GetComponent<Text>()) text->text = std::to_string(Weapon::patronCount);
  }
  Register();
}

void WeaponEffect::CancelUse() {}
