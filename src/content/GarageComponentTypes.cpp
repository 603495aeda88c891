// Scene-data factories for the garage. Object references are names of scene
// objects; in lists an empty name stands for an entry the model does not have
// (content/FieldTable.h).
#include "content/GarageComponentTypes.h"

#include <string>
#include <vector>

#include "content/ComponentRegistry.h"
#include "content/LocalizedTextJson.h"
#include "garage/CarComponent.h"
#include "garage/CellSlot.h"
#include "garage/SnapScrolling.h"
#include "garage/Upgrade.h"
#include "persistence/RecordSizes.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

namespace {

// On the carousel's content, a child of the scroll view whose drags it follows.
void FollowDrags(SnapScrolling& carousel, const SceneFields&, SceneBuildContext& context) {
  // The parent and its ScrollView belong to another object, so the lookup is put off through
  // AfterBuild instead of running while the carousel itself is being set up.
  context.AfterBuild([&carousel] {
    Transform* parent = carousel.transform().parent();
    ScrollView* view = parent ? parent->gameObject().GetComponent<ScrollView>() : nullptr;
    // A carousel at the root, or under a parent without a ScrollView, is left unconnected with no
    // warning, and no drag reaches Scrolling through here.
    if (!view) return;
    // The handlers are kept in the view's lists after this function's locals are gone, so each
    // captures its own copy of the Ref. Testing that copy before the call covers a carousel that
    // no longer exists when the drag comes; a plain reference could not be tested.
    Ref<SnapScrolling> listener(&carousel);
    // A drag is a pair of calls: Scrolling(true) when it begins and Scrolling(false) when it ends.
    // Both handlers have to be added, or the carousel would be left in one of the two states.
    view->onBeginDrag.push_back([listener] {
      if (listener) listener->Scrolling(true);
    });
    view->onEndDrag.push_back([listener] {
      if (listener) listener->Scrolling(false);
    });
  });
}

}  // namespace

// Each Add joins a type name to a lambda that offers the component's fields to a visitor, one key
// at a time. The visitor's type is left open by auto, so the lambda must compile for whatever
// visitor the registry passes. The quoted keys are the scene format: a C++ field can be renamed
// freely, but a changed key no longer matches existing scene data.
void RegisterGarageComponents(ComponentRegistry& registry) {
  registry.Add<Upgrade>("Upgrade", [](Upgrade& c, auto& v) {
    v("progress", c.progress);
    v("upgrades", c.upgrades);
    v("hideInfo", c.hideInfo);
    v("wheel", c.wheel);
    v("defence", c.defence);
    v("weapon", c.weapon);
    v("defenceShadow", c.defenceShadow);
    v("weaponShadow", c.weaponShadow);
    v("costSpeedText", c.costSpeedText);
    v("costSuspText", c.costSuspText);
    v("costTireText", c.costTireText);
    v("costBoostText", c.costBoostText);
    v("costTankText", c.costTankText);
    v("costRecText", c.costRecText);
    v("costDefText", c.costDefText);
    v("costGunText", c.costGunText);
    v("carUI", c.carUI);
    v("saveLoadManager", c.saveLoadManager);
    v("content", c.content);
    v("championship", c.championship);
    v("playerMoney", c.playerMoney);
    v("noMoney", c.noMoney);
    v("startClosed", c.startClosed);
  });
  // Besides its field list this type passes FollowDrags as a third argument, because the link to
  // the parent's ScrollView is made in code and has no scene key.
  registry.Add<SnapScrolling>(
      "SnapScrolling",
      [](SnapScrolling& c, auto& v) {
        // The lower bound is 1, so a count of 0 lies outside the range, while carOffset and
        // snapSpeed below may be 0.
        v("carCount", c.carCount, FieldRange{1, 50});
        v("carOffset", c.carOffset, FieldRange{0, 500});
        v("snapSpeed", c.snapSpeed, FieldRange{0, 20});
        // The tag says these names are looked up as templates; the untagged references further
        // down name objects of the scene.
        v("carTemplates", c.carTemplates, NameOf::Template);
        v("carWidths", c.carWidths);
        v("curCost", c.curCost);
        v("acceptCar", c.acceptCar);
        v("buyCarSound", c.buyCarSound);
        v("acceptPanel", c.acceptPanel);
        v("secondCarPanel", c.secondCarPanel);
        v("buyBut", c.buyBut);
        v("carLockText", c.carLockText);
        v("carLevelText1", c.carLevelText1);
        v("carLevelText2", c.carLevelText2);
        v("carAchivText1", c.carAchivText1);
        v("carAchivText2", c.carAchivText2);
        v("leftBut", c.leftBut);
        v("rightBut", c.rightBut);
        v("indicator1", c.indicator1);
        v("indicator2", c.indicator2);
        v("indicator3", c.indicator3);
        v("audioSource", c.audioSource);
        v("saveLoadManager", c.saveLoadManager);
      },
      FollowDrags);
  registry.Add<CarComponent>("CarComponent", [](CarComponent& c, auto& v) {
    // Car ids count from 0, so the last valid one is one less than the number of cars in the save
    // records: with 10 cars the range would be 0 to 9. Taking the bound from RecordSizes keeps ids
    // and records in step when that number changes.
    v("carID", c.carID, FieldRange{0, RecordSizes::kCars - 1});
    v("lockCar", c.lockCar);
    // These three lists hold sprite names, hence the tag. The similarly named wheelsCar,
    // defenceCar and weaponCar below are untagged references, so the tag must not be copied to
    // them.
    v("defence", c.defence, NameOf::Sprite);
    v("weapons", c.weapons, NameOf::Sprite);
    v("wheels", c.wheels, NameOf::Sprite);
    v("wheelsCar", c.wheelsCar);
    v("defenceCar", c.defenceCar);
    v("weaponCar", c.weaponCar);
    v("wheelsPCar", c.wheelsPCar);
    v("wheelsPCarSprite", c.wheelsPCarSprite, NameOf::Sprite);
    v("defencePCar", c.defencePCar);
    v("weaponPCar", c.weaponPCar);
    v("boomButton", c.boomButton);
  });
  // There are no scene values to read, but the type still has to be registered for scene data to
  // name it.
  registry.Add<CellSlot>("CellSlot", [](CellSlot&, auto&) {});
}
