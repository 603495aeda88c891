#pragma once

// The ads room (platform/ads): rewarded video ads and the game's own house ads.
// AdService (below) is the interface the game asks; HouseAdService shows the game's
// own ads, HeadlessAdService is the one tests script, HouseAd is the house ad's
// window component. No outside library.

#include <functional>
#include <string>
#include <utility>

// Rewarded video ads, as the game asks for them: start the service, ask whether a
// rewarded ad is ready, show it, and hear what happened through one handler.
//
// Events come on the main thread, inside a frame, in this order for an ad that
// runs to its end: Opened, Reward, Closed. An ad that cannot be shown sends Error
// alone. Every event is also told to whoever watches the game from outside (the
// driver's "ad" event with its `kind`).
enum class AdEventKind { Opened, Closed, Reward, Error };

// "opened", "closed", "reward", "error".
const char* AdEventName(AdEventKind kind);

// Why an ad could not be shown; empty for the other events.
class AdError final {
 public:
  AdError() = default;
  explicit AdError(std::string message) : message_(std::move(message)) {}
  const std::string& ToString() const { return message_; }
  bool empty() const { return message_.empty(); }

 private:
  std::string message_;
};

using AdEventHandler = std::function<void(AdEventKind, const AdError&)>;

class AdService {
 public:
  virtual ~AdService() = default;

  // The service the game talks to: the house ad, unless a test put another in its place.
  static AdService& Get();
  // Puts `service` in place (it must outlive its use); nullptr goes back to the house ad.
  static void Use(AdService* service);

  // Brings the service up; before it no ad is ever ready. Calling it again changes nothing.
  virtual void Initialize() = 0;
  virtual bool IsRewardedLoaded() const = 0;
  // Shows the ready rewarded ad; the answer comes as events.
  virtual void ShowRewarded() = 0;

  // One handler at a time: the last one set hears every later event.
  void SetRewardedHandler(AdEventHandler handler) { handler_ = std::move(handler); }
  // Back to the state of a new game: no handler, nothing running.
  virtual void Reset() { handler_ = {}; }

 protected:
  // Tells the outside watcher and the handler, in that order.
  void Deliver(AdEventKind kind, const AdError& error = AdError());

 private:
  AdEventHandler handler_;
};
