#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ads/AdService.h"

class Menu;

// The glue between the watch-an-ad buttons and the ad service: shows a rewarded
// ad and, when its reward comes, pays what the place the player is in promises:
// the race bonus in a race; 64 money in the menu's shop; the second car when its
// button asked for the ad; otherwise the doubled money of the next races.
// One per scene that offers ads.
//
// Controls: `ShowRewardAd`, and `GetSecCar` for the second car's button (which
// also shows the ad).
class AdsManager final : public Component {
 public:
  AdsManager();

  static Instance<AdsManager> instance;
  // The reward of the ad now running was granted; cleared just before an ad shows.
  static inline bool isVideo = false;
  // The next reward unlocks the second car. Survives scene changes.
  static inline bool secondCar = false;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // Money the shop's ad pays: the figure its offer shows (64 for each reward tier
  // of "IndexCar"), and this where the offer shows none.
  static constexpr int kShopReward = 64;
  static int ShopReward(const Menu* menu);

  void Awake() override;
  // Registers the rewarded-ad handler with the ad service.
  void Start() override;

  // Shows a rewarded ad when one is ready; otherwise does nothing, without a word.
  void ShowRewardAd();
  // The next reward unlocks the second car.
  void GetSecCar();
  // Pays the reward of the place the player is in, once per ad.
  void GetReward();
  void HandleAdEvent(AdEventKind kind, const AdError& error);

 private:
  void UnlockSecondCar();
};
