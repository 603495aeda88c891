/*
 * Turns a request for a rewarded ad into a run of the active scene's overlay, or into an Error
 * event when that cannot be done. Initialize reads the setting, IsRewardedLoaded checks it, and
 * ShowRewarded gives the overlay two callbacks that later deliver Reward and Closed. The overlay
 * is remembered in current_, so a second show is refused while the first still runs.
 */
#include "platform/ads/HouseAdService.h"

#include <cstdlib>
#include <string_view>

#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/ads/HouseAd.h"

HouseAdService& HouseAdService::Get() {
  static HouseAdService service;
  return service;
}

HouseAdService::Fill HouseAdService::ParseFill(const char* setting, std::string& warning) {
  const std::string_view text = setting ? setting : "";
  if (text.empty() || text == "fill") return Fill::Fill;
  if (text == "nofill") return Fill::NoFill;
  if (text == "error") return Fill::Error;
  warning = "ads: SUNDOWN_ADS=" + std::string(text) + " is not one of fill, nofill, error; house ads are shown";
  return Fill::Fill;
}

const char* HouseAdService::FillName(Fill fill) {
  switch (fill) {
    case Fill::Fill: return "fill";
    case Fill::NoFill: return "nofill";
    case Fill::Error: return "error";
  }
  return "fill";
}

void HouseAdService::Initialize() {
  // A changed setting is noticed only after Reset() and another Initialize().
  if (initialized_) return;
  std::string warning;
  fill_ = ParseFill(std::getenv("SUNDOWN_ADS"), warning);
  if (!warning.empty()) Log::Warning(warning);
  initialized_ = true;
}

HouseAd* HouseAdService::running() const {
  // A closed ad stays in current_, so the overlay's own flag decides whether it counts as running.
  HouseAd* ad = current_.get();
  return ad && ad->running() ? ad : nullptr;
}

bool HouseAdService::IsRewardedLoaded() const {
  // Fill::Error passes as ready here, so that the failure comes out of ShowRewarded.
  return initialized_ && fill_ != Fill::NoFill && !running();
}

void HouseAdService::ShowRewarded() {
  if (!IsRewardedLoaded()) {
    Deliver(AdEventKind::Error, AdError(initialized_ ? "no rewarded ad is ready" : "the ad service is not initialised"));
    return;
  }
  if (fill_ == Fill::Error) {
    Deliver(AdEventKind::Error, AdError("the house ad failed to show (SUNDOWN_ADS=error)"));
    return;
  }
  HouseAd* ad = SceneManager::GetActiveScene().FindObjectOfType<HouseAd>();
  if (!ad) {
    Deliver(AdEventKind::Error, AdError("scene " + SceneManager::ActiveSceneName() + " has no house ad to show"));
    return;
  }
  current_.Reset(ad);
  // Begin only stores the callbacks and the reward waits for a later Update, so Opened still goes
  // out first.
  ad->Begin([this] { Deliver(AdEventKind::Reward); }, [this] { Deliver(AdEventKind::Closed); });
  Deliver(AdEventKind::Opened);
}

void HouseAdService::Reset() {
  AdService::Reset();
  initialized_ = false;
  fill_ = Fill::Fill;
  current_.Reset();
}
