#include "content/AdsComponentTypes.h"

#include "ads/AdsManager.h"
#include "ads/AdsStartup.h"
#include "ads/AnalyticsStartup.h"
#include "ads/AppCore.h"
#include "content/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ads/HouseAd.h"
#include "platform/ui/Text.h"

namespace {

void MakeHouseAd(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  HouseAd& ad = object.AddComponent<HouseAd>();
  context.ResolveObject(fields, "screen", ad.screen);
  context.ResolveObjects(fields, "slides", ad.slides);
  context.ResolveObject(fields, "countdown", ad.countdown);
  context.ResolveComponent(fields, "countdownText", ad.countdownText);
  context.ResolveComponent(fields, "rewardNote", ad.rewardNote);
  context.ResolveObject(fields, "closeButton", ad.closeButton);
  fields.Read("seconds", ad.seconds);
  if (ad.seconds < HouseAd::kMinSeconds || ad.seconds > HouseAd::kMaxSeconds) {
    fields.Warn("seconds", "a countdown of 1 to 10 seconds");
  }
}

}  // namespace

void RegisterAdsComponents(ComponentRegistry& registry) {
  registry.Register("AdsManager", [](GameObject& object, const SceneFields&, SceneBuildContext&) {
    object.AddComponent<AdsManager>();
  });
  registry.Register("AppCore", [](GameObject& object, const SceneFields&, SceneBuildContext&) {
    object.AddComponent<AppCore>();
  });
  registry.Register("AdsStartup", [](GameObject& object, const SceneFields&, SceneBuildContext&) {
    object.AddComponent<AdsStartup>();
  });
  registry.Register("AnalyticsStartup", [](GameObject& object, const SceneFields&, SceneBuildContext&) {
    object.AddComponent<AnalyticsStartup>();
  });
  registry.Register("HouseAd", MakeHouseAd);
}
