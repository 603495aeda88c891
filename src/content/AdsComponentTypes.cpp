/*
 * Registers the ad-related component types under the names scene files use. Four of them list no
 * fields, so a scene may give them just the common keys and any other key is reported as unknown;
 * the house ad alone has a table of values to fill.
 */
#include "content/AdsComponentTypes.h"

#include "ads/AdsManager.h"
#include "ads/AdsStartup.h"
#include "ads/AnalyticsStartup.h"
#include "ads/AppCore.h"
#include "content/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ads/HouseAd.h"
#include "platform/ui/Text.h"

void RegisterAdsComponents(ComponentRegistry& registry) {
  registry.Add<AdsManager>("AdsManager", [](AdsManager&, auto&) {});
  registry.Add<AppCore>("AppCore", [](AppCore&, auto&) {});
  registry.Add<AdsStartup>("AdsStartup", [](AdsStartup&, auto&) {});
  registry.Add<AnalyticsStartup>("AnalyticsStartup", [](AnalyticsStartup&, auto&) {});
  registry.Add<HouseAd>("HouseAd", [](HouseAd& c, auto& v) {
    v("screen", c.screen);
    v("slides", c.slides);
    v("countdown", c.countdown);
    v("countdownText", c.countdownText);
    v("rewardNote", c.rewardNote);
    v("closeButton", c.closeButton);
    v("seconds", c.seconds, FieldRange{HouseAd::kMinSeconds, HouseAd::kMaxSeconds});
  });
}
