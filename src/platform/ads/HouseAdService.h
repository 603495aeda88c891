#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "platform/ads/AdService.h"

class HouseAd;

// The game's own ad service. No ad network is reachable from this game and nothing
// is sent anywhere: a rewarded ad is the house ad, the overlay (HouseAd) of the
// active scene, which shows a tip about the game and counts down before it pays.
//
// The setting SUNDOWN_ADS, read when the service is initialised, chooses the fill:
//   fill    (the default) the house ad is ready whenever none is running;
//   nofill  no ad is ever ready (for players who want none, and for tests);
//   error   an ad is reported ready but fails to show: the Error event.
// A scene without an overlay answers a show with the Error event too.
class HouseAdService final : public AdService {
 public:
  enum class Fill { Fill, NoFill, Error };

  static HouseAdService& Get();

  // The fill a setting's text names; an empty or absent text is Fill, an unknown
  // one is Fill with `warning` saying so.
  static Fill ParseFill(const char* setting, std::string& warning);
  static const char* FillName(Fill fill);

  void Initialize() override;
  bool IsRewardedLoaded() const override;
  void ShowRewarded() override;
  void Reset() override;

  bool initialized() const { return initialized_; }
  Fill fill() const { return fill_; }
  // The overlay of the ad that is running, if one is.
  HouseAd* running() const;

 private:
  HouseAdService() = default;

  bool initialized_ = false;
  Fill fill_ = Fill::Fill;
  Ref<HouseAd> current_;
};
