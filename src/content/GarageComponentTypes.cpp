// Scene-data factories for the garage. Object references are names of scene
// objects; in lists an empty name stands for an entry the model does not have.
#include "content/GarageComponentTypes.h"

#include <string>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/LocalizedTextJson.h"
#include "garage/CarComponent.h"
#include "garage/CellSlot.h"
#include "garage/SnapScrolling.h"
#include "garage/Upgrade.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

namespace {

// A list of object names to components of type T, after the build.
template <class T>
void ResolveComponents(const SceneFields& fields, const char* key, SceneBuildContext& context,
                       std::vector<Ref<T>>& targets) {
  std::vector<std::string> names;
  fields.Read(key, names);
  if (names.empty()) return;
  const std::string owner = fields.owner();
  context.AfterBuild([&context, &targets, names, owner] {
    targets.clear();
    for (const auto& name : names) {
      if (name.empty()) {
        targets.emplace_back();
        continue;
      }
      GameObject* object = context.FindObject(name);
      T* component = object ? object->GetComponent<T>() : nullptr;
      if (!component) SceneBuildContext::WarnMissing(owner, name);
      targets.emplace_back(component);
    }
  });
}

void ResolveObjectList(const SceneFields& fields, const char* key, SceneBuildContext& context,
                       std::vector<Ref<GameObject>>& targets) {
  std::vector<std::string> names;
  fields.Read(key, names);
  if (names.empty()) return;
  const std::string owner = fields.owner();
  context.AfterBuild([&context, &targets, names, owner] {
    targets.clear();
    for (const auto& name : names) {
      GameObject* object = name.empty() ? nullptr : context.FindObject(name);
      if (!name.empty() && !object) SceneBuildContext::WarnMissing(owner, name);
      targets.emplace_back(object);
    }
  });
}

void MakeUpgrade(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Upgrade& upgrade = object.AddComponent<Upgrade>();
  ResolveObjectList(fields, "progress", context, upgrade.progress);
  context.ResolveObject(fields, "upgrades", upgrade.upgrades);
  context.ResolveObject(fields, "hideInfo", upgrade.hideInfo);
  context.ResolveComponent(fields, "wheel", upgrade.wheel);
  context.ResolveComponent(fields, "defence", upgrade.defence);
  context.ResolveComponent(fields, "weapon", upgrade.weapon);
  context.ResolveComponent(fields, "defenceShadow", upgrade.defenceShadow);
  context.ResolveComponent(fields, "weaponShadow", upgrade.weaponShadow);
  context.ResolveComponent(fields, "costSpeedText", upgrade.costSpeedText);
  context.ResolveComponent(fields, "costSuspText", upgrade.costSuspText);
  context.ResolveComponent(fields, "costTireText", upgrade.costTireText);
  context.ResolveComponent(fields, "costBoostText", upgrade.costBoostText);
  context.ResolveComponent(fields, "costTankText", upgrade.costTankText);
  context.ResolveComponent(fields, "costRecText", upgrade.costRecText);
  context.ResolveComponent(fields, "costDefText", upgrade.costDefText);
  context.ResolveComponent(fields, "costGunText", upgrade.costGunText);
  ResolveComponents(fields, "carUI", context, upgrade.carUI);
  context.ResolveComponent(fields, "saveLoadManager", upgrade.saveLoadManager);
  context.ResolveObject(fields, "content", upgrade.content);
  context.ResolveComponent(fields, "championship", upgrade.championship);
  context.ResolveComponent(fields, "playerMoney", upgrade.playerMoney);
  context.ResolveComponent(fields, "noMoney", upgrade.noMoney);
  fields.Read("startClosed", upgrade.startClosed);
}

// On the carousel's content, a child of the scroll view whose drags it follows.
void MakeSnapScrolling(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  SnapScrolling& carousel = object.AddComponent<SnapScrolling>();
  fields.Read("carCount", carousel.carCount);
  fields.Read("carOffset", carousel.carOffset);
  fields.Read("snapSpeed", carousel.snapSpeed);
  fields.Read("carTemplates", carousel.carTemplates);
  fields.Read("carWidths", carousel.carWidths);
  fields.Read("curCost", carousel.curCost);
  fields.Read("acceptCar", carousel.acceptCar);
  fields.Read("buyCarSound", carousel.buyCarSound);
  context.ResolveObject(fields, "acceptPanel", carousel.acceptPanel);
  context.ResolveObject(fields, "secondCarPanel", carousel.secondCarPanel);
  context.ResolveObject(fields, "buyBut", carousel.buyBut);
  context.ResolveComponent(fields, "carLockText", carousel.carLockText);
  ReadLocalizedText(fields, "carLevelText1", carousel.carLevelText1);
  ReadLocalizedText(fields, "carLevelText2", carousel.carLevelText2);
  ReadLocalizedText(fields, "carAchivText1", carousel.carAchivText1);
  ReadLocalizedText(fields, "carAchivText2", carousel.carAchivText2);
  context.ResolveObject(fields, "leftBut", carousel.leftBut);
  context.ResolveObject(fields, "rightBut", carousel.rightBut);
  context.ResolveObject(fields, "indicator1", carousel.indicator1);
  context.ResolveObject(fields, "indicator2", carousel.indicator2);
  context.ResolveObject(fields, "indicator3", carousel.indicator3);
  context.ResolveComponent(fields, "audioSource", carousel.audioSource);
  context.ResolveComponent(fields, "saveLoadManager", carousel.saveLoadManager);
  context.AfterBuild([&object, &carousel] {
    Transform* parent = object.transform().parent();
    ScrollView* view = parent ? parent->gameObject().GetComponent<ScrollView>() : nullptr;
    if (!view) return;
    Ref<SnapScrolling> listener(&carousel);
    view->onBeginDrag.push_back([listener] {
      if (listener) listener->Scrolling(true);
    });
    view->onEndDrag.push_back([listener] {
      if (listener) listener->Scrolling(false);
    });
  });
}

void MakeCarComponent(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  CarComponent& car = object.AddComponent<CarComponent>();
  fields.Read("carID", car.carID);
  context.ResolveComponent(fields, "lockCar", car.lockCar);
  fields.Read("defence", car.defence);
  fields.Read("weapons", car.weapons);
  fields.Read("wheels", car.wheels);
  ResolveObjectList(fields, "wheelsCar", context, car.wheelsCar);
  ResolveObjectList(fields, "defenceCar", context, car.defenceCar);
  ResolveObjectList(fields, "weaponCar", context, car.weaponCar);
  ResolveComponents(fields, "wheelsPCar", context, car.wheelsPCar);
  fields.Read("wheelsPCarSprite", car.wheelsPCarSprite);
  ResolveObjectList(fields, "defencePCar", context, car.defencePCar);
  ResolveObjectList(fields, "weaponPCar", context, car.weaponPCar);
  context.ResolveObject(fields, "boomButton", car.boomButton);
}

}  // namespace

void RegisterGarageComponents(ComponentRegistry& registry) {
  registry.Register("Upgrade", MakeUpgrade);
  registry.Register("SnapScrolling", MakeSnapScrolling);
  registry.Register("CarComponent", MakeCarComponent);
  registry.Register("CellSlot", [](GameObject& object, const SceneFields&, SceneBuildContext&) {
    object.AddComponent<CellSlot>();
  });
}
