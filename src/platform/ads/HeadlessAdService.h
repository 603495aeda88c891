#pragma once

#include <string>

#include "platform/ads/AdService.h"

// An ad service with no screen for tests: it is ready or not as the test says,
// counts what it is asked, and sends exactly the events the test tells it to, so a
// test can deliver what no real ad would (the same reward twice, a close without a
// reward).
class HeadlessAdService final : public AdService {
 public:
  bool loaded = true;
  int initializeCalls = 0;
  int showCalls = 0;

  void Initialize() override { ++initializeCalls; }
  bool IsRewardedLoaded() const override { return loaded; }
  void ShowRewarded() override { ++showCalls; }

  void Send(AdEventKind kind, const std::string& error = {}) { Deliver(kind, AdError(error)); }
};
