/*
 * Picks the ad service in use and spreads its events: Deliver sends each one to GameEvents as an
 * "ad" event, then calls the handler with it.
 */
#include "platform/ads/AdService.h"

#include "platform/scene/GameEvents.h"
#include "platform/ads/HouseAdService.h"

namespace {
// Not owned; while it is null, Get() answers with the house ad.
AdService* chosen = nullptr;
}  // namespace

const char* AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Opened: return "opened";
    case AdEventKind::Closed: return "closed";
    case AdEventKind::Reward: return "reward";
    case AdEventKind::Error: return "error";
  }
  return "unknown";
}

AdService& AdService::Get() { return chosen ? *chosen : HouseAdService::Get(); }

void AdService::Use(AdService* service) { chosen = service; }

void AdService::Deliver(AdEventKind kind, const AdError& error) {
  GameEvents::Fields fields{{"kind", std::string(AdEventName(kind))}};
  // Added only when there is a message, so a plain Opened event carries just its kind.
  if (!error.empty()) fields.emplace_back("error", error.ToString());
  GameEvents::Emit("ad", fields);
  // A copy: the handler may set another handler while it runs.
  const AdEventHandler handler = handler_;
  if (handler) handler(kind, error);
}
