#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EventWriter.h"
#include "persistence/RecordSizes.h"

class Autopilot;

// Plays whole runs as a player would, through the same controls: in the menu it
// buys upgrades by its policy, switches to the best car it has unlocked, picks the
// furthest unlocked stage and starts it; in the race the autopilot drives; from the
// result window it goes back to the garage (or straight into a new run when there is
// nothing to do in the menu); a car on its roof is rescued while lives are left. It
// never watches the bonus ad. After each run it
// writes one "campaign" event. The campaign ends after the given number of runs or
// once the credits have run.
//
// Policies:
//   speedrun  buys nothing.
//   greedy    after every run, buys for the driven car while money allows: each time
//             the cheapest next level of the component whose purchases added the most
//             distance per dollar in the runs since (a component not bought yet counts
//             as best, so each is tried once, cheapest first). It changes car only
//             for one that drives better: once everything is bought for its car and
//             that car has failed the furthest stage twice, it takes the best car it has
//             unlocked for one run, spending its savings on it first; if that run
//             got less far on the stage than the old car's best, it goes back to the
//             old car and tries the new one again, with the savings since, after two
//             more failures.
//   speedrun  moves on to the best unlocked car at once.
//   stay      buys nothing and keeps the car the store names (to try a given car).
class Campaign final {
 public:
  enum class Policy { Greedy, Speedrun, Stay };

  // What the campaign needs from the driver that runs it.
  struct Hooks {
    // Runs frames until `done` holds, at most `seconds` of game time; false on timeout.
    std::function<bool(double seconds, const std::function<bool()>& done)> runUntil;
    // Taps a control by name; an error text when it is not there or not shown.
    std::function<std::optional<std::string>(const std::string& control)> tap;
    // Whether an event of that kind was written since the last mark, and the mark.
    std::function<bool(const std::string& kind)> sawEvent;
    std::function<void()> markEvents;
    Autopilot& autopilot;
    EventWriter& events;
  };

  explicit Campaign(Hooks hooks);

  static std::optional<Policy> PolicyNamed(const std::string& name);

  // An error text when a run could not be played (a control missing, a scene that
  // never came); nothing when every run was played.
  std::optional<std::string> Play(int runs, Policy policy);

 private:
  struct Purchase {
    int component = 0;
    int cost = 0;
  };
  // Distance per dollar each component brought, from the runs after its purchases.
  struct Yield {
    double distance = 0.0;
    double money = 0.0;
    bool tried = false;
  };

  std::optional<std::string> ToMenu();
  std::optional<std::string> InMenu(Policy policy, int linear, std::vector<Purchase>& bought);
  std::optional<std::string> BuyUpgrades(std::vector<Purchase>& bought);
  std::optional<std::string> ChooseCar(Policy policy);
  std::optional<std::string> ChooseCarGreedy(int linear, bool& changed);
  // Moves the carousel to the given car, or with -1 to the best unlocked one.
  std::optional<std::string> DriveCar(int car);
  bool EverythingBought() const;
  double BestShare(int car, int linear) const;
  std::optional<std::string> StartStage(int linear);
  std::optional<std::string> Race(int run, int linear, const std::vector<Purchase>& bought, int moneyAfter,
                                  bool& finishedGame);
  std::optional<std::string> Wait(double seconds);
  int BestComponent(const std::array<int, 8>& costs) const;

  Hooks hooks_;
  std::array<Yield, 8> yields_{};
  // The purchases before the last run and the stage share it reached before them,
  // so the next run on the same stage can credit the change to them.
  std::vector<Purchase> pending_;
  int pendingStage_ = -1;
  double pendingShare_ = 0.0;
  int pendingCar_ = -1;
  int lastProbedProgress_ = -1;
  // Each car's best stage share on the stage it last drove, and its runs there.
  struct Best {
    int stage = -1;
    double share = 0.0;
    int runs = 0;
  };
  std::array<Best, RecordSizes::kCars> best_{};
  // A run with a newly taken car, to be weighed against the car it replaced.
  int trialCar_ = -1;
  int trialFrom_ = -1;
  int trialStage_ = -1;
};
