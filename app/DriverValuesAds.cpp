/*
 * Exposes two static ad flags as 1 or 0, readable without any scene object.
 */
#include "DriverValuesAds.h"

#include "DriverValues.h"
#include "ads/AdsManager.h"

void AddAdsDriverValues(DriverValues& values) {
  values.Add("ads.isVideo", [](std::string&) { return AdsManager::isVideo ? 1.0 : 0.0; });
  values.Add("ads.secondCar", [](std::string&) { return AdsManager::secondCar ? 1.0 : 0.0; });
}
