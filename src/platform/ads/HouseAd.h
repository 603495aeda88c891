#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Text;

// The house ad's overlay: a full-screen screen over everything else in the scene
// showing one tip about the game (a map, a car, a trick), in turn. It counts down
// for `seconds`; when the count runs out the reward is earned and the close button
// `CloseAd` shows. It cannot be closed before. The count runs on the loop's
// unscaled frame time, so a paused game does not stop it.
//
// The component sits on an object that stays active (so the service finds it);
// `screen` is what shows. HouseAdService starts it.
class HouseAd final : public Component {
 public:
  HouseAd();

  // No countdown is longer than this, whatever the scene asks for.
  static constexpr float kMaxSeconds = 10.0f;
  static constexpr float kMinSeconds = 1.0f;
  // The tips start again from the first (a new session, each test).
  static void ResetClassWideState();

  // --- scene values ---
  Ref<GameObject> screen;                // hidden while no ad runs
  std::vector<Ref<GameObject>> slides;   // the tips; one shows per ad
  Ref<GameObject> countdown;             // the count's holder, hidden once it ran out
  Ref<Text> countdownText;               // whole seconds left
  // Shown once the reward is earned. Its label is switched, not its object, so the
  // translation is already in place in the frame it appears.
  Ref<Text> rewardNote;
  Ref<GameObject> closeButton;           // `CloseAd`
  float seconds = 6.0f;                  // length of the count, clamped to 1..10

  // Shows the overlay and starts the count. `onReward` is called once, when the
  // count runs out; `onClosed` once, when the player closes it after that.
  void Begin(std::function<void()> onReward, std::function<void()> onClosed);
  // The close button: ignored until the reward is earned.
  void CloseAd();

  bool running() const { return running_; }
  bool rewarded() const { return rewarded_; }
  float remainingSeconds() const { return remaining_; }
  // Index into `slides` of the tip shown, -1 before the first ad.
  int shownSlide() const { return shownSlide_; }
  float Length() const;

  void Awake() override;
  void Update() override;

 private:
  void ShowCount();

  // Which tip the next ad shows: the tips take turns for the whole game.
  static int nextSlide_;

  std::function<void()> onReward_;
  std::function<void()> onClosed_;
  bool running_ = false;
  bool rewarded_ = false;
  float remaining_ = 0.0f;
  int shownSlide_ = -1;
};
