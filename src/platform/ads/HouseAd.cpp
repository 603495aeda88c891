/*
 * Runs one ad in stages: Begin starts the count, Update wears it down and pays the reward at zero,
 * and CloseAd then ends the ad. The flags running_ and rewarded_ together tell the stage, and
 * Update and CloseAd return early in the wrong one. The slide turn is static, so it carries over
 * from one overlay object to the next.
 */
#include "platform/ads/HouseAd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

int HouseAd::nextSlide_ = 0;

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

HouseAd::HouseAd() { RegisterMethod("CloseAd", [this] { CloseAd(); }); }

float HouseAd::Length() const { return std::clamp(seconds, kMinSeconds, kMaxSeconds); }

void HouseAd::Awake() {
  // Whatever the scene file left on, nothing of the ad shows before it is started.
  SetActive(screen, false);
}

void HouseAd::Begin(std::function<void()> onReward, std::function<void()> onClosed) {
  onReward_ = std::move(onReward);
  onClosed_ = std::move(onClosed);
  running_ = true;
  rewarded_ = false;
  remaining_ = Length();
  if (!slides.empty()) {
    // The modulo brings a turn left by a longer list back into range: with 3 slides, a turn of 4
    // shows slide 1 and leaves 2 for the next ad.
    shownSlide_ = nextSlide_ % static_cast<int>(slides.size());
    nextSlide_ = (shownSlide_ + 1) % static_cast<int>(slides.size());
    for (std::size_t i = 0; i < slides.size(); ++i) SetActive(slides[i], static_cast<int>(i) == shownSlide_);
  }
  SetActive(screen, true);
  SetActive(countdown, true);
  if (rewardNote) rewardNote->SetEnabled(false);
  SetActive(closeButton, false);
  ShowCount();
}

void HouseAd::Update() {
  if (!running_ || rewarded_) return;
  remaining_ = std::max(0.0f, remaining_ - Time::UnscaledDeltaTime());
  ShowCount();
  if (remaining_ > 0.0f) return;
  // From here on Update returns early, so one Begin pays one reward.
  rewarded_ = true;
  SetActive(countdown, false);
  if (rewardNote) rewardNote->SetEnabled(true);
  SetActive(closeButton, true);
  if (onReward_) onReward_();
}

void HouseAd::CloseAd() {
  if (!running_ || !rewarded_) return;
  running_ = false;
  SetActive(screen, false);
  // Taken out before the members are cleared and called last, so the callback can start another ad
  // without losing the new callbacks.
  const auto onClosed = std::move(onClosed_);
  onReward_ = {};
  onClosed_ = {};
  if (onClosed) onClosed();
}

void HouseAd::ShowCount() {
  // Rounded up: 0.2 seconds left still reads 1, and 0 shows only when the time is spent.
  if (countdownText) countdownText->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
}

void HouseAd::ResetClassWideState() {
  nextSlide_ = 0;
}
