#include "Campaign.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "achievements/Achievements.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "garage/Upgrade.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "world/Ragdoll.h"

namespace {

constexpr int kStages = 16;
// Longer than the longest stage can last in daylight (61 units at 0.08 a second).
constexpr double kRaceSeconds = 900.0;
constexpr double kSceneSeconds = 30.0;
// The closing sequence and the credits before the menu comes back.
constexpr double kCreditsSeconds = 60.0;
// The carousel's arrow move and its snap.
constexpr double kSwipeSeconds = 1.2;
constexpr int kLastArrowCar = 8;  // the right arrow is hidden on car 8
// How often the player looks whether the car needs a rescue.
constexpr double kRescueLook = 1.0;

// The unlock flags as stored ("DataStage"): entry L is true once stage L is open,
// entry 16 once the last stage is finished.
std::vector<bool> StoredRoad() {
  std::vector<bool> road(kStages + 1, false);
  road[0] = true;
  const auto stored = nlohmann::json::parse(PlayerPrefs::GetString(PrefKeys::kDataStage), nullptr, false);
  if (stored.is_object() && stored.contains("road") && stored["road"].is_array()) {
    for (std::size_t i = 0; i < road.size() && i < stored["road"].size(); ++i) {
      if (stored["road"][i].is_boolean()) road[i] = stored["road"][i].get<bool>();
    }
  }
  return road;
}

// The furthest open stage, as the menu's own "last stage" picks it.
int FurthestStage(const std::vector<bool>& road) {
  int last = 0;
  for (int i = 0; i <= kStages && road[static_cast<std::size_t>(i)]; ++i) last = i;
  return std::min(last, kStages - 1);
}

int MapOf(int linear) { return linear <= 11 ? linear / 3 + 1 : (linear == 12 ? 5 : 6); }
int StageOf(int linear) { return linear <= 11 ? linear % 3 + 1 : (linear == 12 ? 1 : linear - 12); }

int OpenStages(const std::vector<bool>& road) {
  int open = 0;
  for (bool flag : road) open += flag ? 1 : 0;
  return open;
}

// What the next level of each component costs, read from the garage's price labels
// as a player reads them; 0 where a label shows no price ("Max").
std::array<int, 8> NextCosts(const Upgrade& garage) {
  const std::array<const Ref<Text>*, 8> labels{&garage.costSpeedText, &garage.costSuspText, &garage.costTireText,
                                               &garage.costBoostText, &garage.costTankText, &garage.costRecText,
                                               &garage.costDefText,   &garage.costGunText};
  std::array<int, 8> costs{};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Text* label = labels[i]->get();
    if (!label) continue;
    int price = 0;
    bool digits = false;
    for (char ch : label->text) {
      if (ch >= '0' && ch <= '9') price = price * 10 + (ch - '0'), digits = true;
    }
    costs[i] = digits ? price : 0;
  }
  return costs;
}

bool Shown(const std::string& name) {
  GameObject* object = SceneManager::GetActiveScene().FindIncludingInactive(name);
  return object && object->activeInHierarchy();
}

}  // namespace

Campaign::Campaign(Hooks hooks) : hooks_(std::move(hooks)) {}

std::optional<Campaign::Policy> Campaign::PolicyNamed(const std::string& name) {
  if (name == "greedy") return Policy::Greedy;
  if (name == "speedrun") return Policy::Speedrun;
  if (name == "stay") return Policy::Stay;
  return std::nullopt;
}

std::optional<std::string> Campaign::Wait(double seconds) {
  hooks_.runUntil(seconds, [] { return false; });
  return std::nullopt;
}

std::optional<std::string> Campaign::ToMenu() {
  const bool there = hooks_.runUntil(kSceneSeconds + kCreditsSeconds, [] {
    const Scene& scene = SceneManager::GetActiveScene();
    return scene.name() == "Menu" && scene.started();
  });
  if (!there) return "campaign: the menu did not come";
  // The menu's opening animations.
  Wait(1.0);
  // On the first start the privacy policy wants an answer before anything else.
  if (Shown("AcceptPP")) {
    if (auto error = hooks_.tap("AcceptPP")) return error;
    Wait(1.0);
  }
  return std::nullopt;
}

int Campaign::BestComponent(const std::array<int, 8>& costs) const {
  int best = -1;
  double bestYield = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < 8; ++i) {
    const int cost = costs[static_cast<std::size_t>(i)];
    if (cost <= 0 || cost > Resources::money) continue;
    const Yield& y = yields_[static_cast<std::size_t>(i)];
    // Untried components first, cheapest first; then the best distance per dollar.
    const double score = !y.tried ? std::numeric_limits<double>::max() - cost
                                  : (y.money > 0.0 ? y.distance / y.money : 0.0);
    if (score > bestYield) bestYield = score, best = i;
  }
  return best;
}

std::optional<std::string> Campaign::BuyUpgrades(std::vector<Purchase>& bought) {
  if (!Shown("OpenUpgrade")) return std::nullopt;
  if (auto error = hooks_.tap("OpenUpgrade")) return error;
  Wait(1.0);
  for (int guard = 0; guard < 64 && Upgrade::instance; ++guard) {
    const std::array<int, 8> costs = NextCosts(*Upgrade::instance);
    const int pick = BestComponent(costs);
    if (pick < 0) break;
    const std::string button = "UpgradeDone" + std::to_string(pick);
    if (!Shown(button)) return "campaign: no button " + button + " in the upgrade window";
    const int before = Resources::money;
    if (auto error = hooks_.tap(button)) return error;
    Wait(0.3);
    if (Resources::money >= before) break;  // the garage refused: stop buying this visit
    bought.push_back({pick, before - Resources::money});
  }
  if (Shown("CloseUpgrade")) {
    if (auto error = hooks_.tap("CloseUpgrade")) return error;
    Wait(1.0);
  }
  return std::nullopt;
}

bool Campaign::EverythingBought() const {
  if (!Upgrade::instance) return false;
  for (int cost : NextCosts(*Upgrade::instance)) {
    if (cost > 0) return false;
  }
  return true;
}

double Campaign::BestShare(int car, int linear) const {
  if (car < 0 || car >= static_cast<int>(best_.size())) return 0.0;
  const Best& best = best_[static_cast<std::size_t>(car)];
  return best.stage == linear ? best.share : 0.0;
}

// To reach the best unlocked car the carousel moves up to the last car the arrows
// reach: the store's "Car" then is the best car unlocked (the carousel keeps the
// highest usable one it passed), and the carousel goes back to it. Any usable car it
// stops on becomes the stored one.
std::optional<std::string> Campaign::DriveCar(int car) {
  if (!Shown("OpenShop")) return std::nullopt;
  if (auto error = hooks_.tap("OpenShop")) return error;
  Wait(1.5);
  // The left arrow is hidden on car 0 and the right one on car 8.
  if (Shown("SwipeLeft") || Shown("SwipeRight")) {
    if (car < 0) {
      while (SnapScrolling::selectedCarID < kLastArrowCar && Shown("SwipeLeft")) {
        if (auto error = hooks_.tap("SwipeLeft")) return error;
        Wait(kSwipeSeconds);
      }
      car = PlayerPrefs::GetInt(PrefKeys::kCar);
    }
    while (SnapScrolling::selectedCarID > car && Shown("SwipeRight")) {
      if (auto error = hooks_.tap("SwipeRight")) return error;
      Wait(kSwipeSeconds);
    }
    while (SnapScrolling::selectedCarID < car && Shown("SwipeLeft")) {
      if (auto error = hooks_.tap("SwipeLeft")) return error;
      Wait(kSwipeSeconds);
    }
  }
  if (Shown("CloseShop")) {
    if (auto error = hooks_.tap("CloseShop")) return error;
    Wait(1.0);
  }
  return std::nullopt;
}

// The speedrun player takes the best unlocked car whenever a new stage opened.
std::optional<std::string> Campaign::ChooseCar(Policy policy) {
  if (policy == Policy::Stay) return std::nullopt;
  const int progress = OpenStages(StoredRoad());
  if (progress == lastProbedProgress_) return std::nullopt;
  if (!Shown("OpenShop")) return std::nullopt;
  lastProbedProgress_ = progress;
  return DriveCar(-1);
}

// The greedy player gives up a fully upgraded car only for one that drives better:
// after its car has failed the furthest stage twice it tries the best unlocked car for one
// run (the savings are spent on it before), and keeps it only if that run got at
// least as far on the stage as the old car ever did there; otherwise it goes back and
// tries again, with the savings since, after two more failures.
std::optional<std::string> Campaign::ChooseCarGreedy(int linear, bool& changed) {
  const int current = SnapScrolling::selectedCarID;
  if (trialCar_ >= 0) {
    const int trial = trialCar_;
    const int from = trialFrom_;
    const int stage = trialStage_;
    trialCar_ = -1;
    // A trial car that finished the stage has won, even if it has driven on since.
    const bool finished = FurthestStage(StoredRoad()) != stage;
    if (current == trial && !finished && BestShare(trial, stage) < BestShare(from, stage)) {
      if (auto error = DriveCar(from)) return error;
      changed = SnapScrolling::selectedCarID != current;
      // Two more failures with the old car, and the savings since go to the new one.
      if (from >= 0 && from < static_cast<int>(best_.size())) best_[static_cast<std::size_t>(from)].runs = 0;
    }
    return std::nullopt;
  }
  if (!EverythingBought()) return std::nullopt;
  // Only once the car has been beaten by this stage twice: one run can end on bad luck.
  if (current < 0 || current >= static_cast<int>(best_.size()) ||
      best_[static_cast<std::size_t>(current)].stage != linear || best_[static_cast<std::size_t>(current)].runs < 2) {
    return std::nullopt;
  }
  if (!Shown("OpenShop")) return std::nullopt;
  if (auto error = DriveCar(-1)) return error;
  if (SnapScrolling::selectedCarID != current) {
    trialCar_ = SnapScrolling::selectedCarID;
    trialFrom_ = current;
    trialStage_ = linear;
    changed = true;
  }
  return std::nullopt;
}

std::optional<std::string> Campaign::InMenu(Policy policy, int linear, std::vector<Purchase>& bought) {
  // After a finished stage the menu greets with the stage window: close it to reach
  // the garage's buttons beside it.
  if (!Shown("OpenShop") && Shown("CloseStageWin")) {
    if (auto error = hooks_.tap("CloseStageWin")) return error;
    Wait(1.0);
  }
  if (policy != Policy::Greedy) return ChooseCar(policy);
  bool changed = false;
  // A car on trial is weighed before anything is bought for it.
  if (trialCar_ >= 0) {
    if (auto error = ChooseCarGreedy(linear, changed)) return error;
  }
  if (auto error = BuyUpgrades(bought)) return error;
  if (auto error = ChooseCarGreedy(linear, changed)) return error;
  // A newly taken car gets the savings.
  if (changed) return BuyUpgrades(bought);
  return std::nullopt;
}

std::optional<std::string> Campaign::StartStage(int linear) {
  const int map = MapOf(linear);
  const int stage = StageOf(linear);
  for (const std::string& control : {std::string("OpenStageWin"), "SelectMap" + std::to_string(map),
                                     "SelectStage" + std::to_string(stage), std::string("LoadGame")}) {
    if (map == 5 && control.rfind("SelectStage", 0) == 0) continue;  // map 5 has one stage
    // After a stage is finished the menu opens the stage window by itself.
    if (control == "OpenStageWin" && !Shown(control) && Shown("LoadGame")) continue;
    if (auto error = hooks_.tap(control)) return error;
    Wait(control == "OpenStageWin" ? 1.0 : 0.3);
  }
  const std::string scene = "Map" + std::to_string(map);
  const bool there = hooks_.runUntil(kSceneSeconds, [&] {
    return SceneManager::GetActiveScene().name() == scene && SceneManager::GetActiveScene().started();
  });
  if (!there) return "campaign: " + scene + " did not load";
  return std::nullopt;
}

std::optional<std::string> Campaign::Race(int run, int linear, const std::vector<Purchase>& bought, int moneyAfter,
                                          bool& finishedGame) {
  const std::vector<bool> before = StoredRoad();
  hooks_.markEvents();
  hooks_.autopilot.SetEnabled(true);
  // A run ends in a result, in a fall from a bridge (a new run without a result), or,
  // after the last stage of the game, in the closing sequence.
  const auto over = [&] { return hooks_.sawEvent("result") || hooks_.sawEvent("newRun"); };
  // A player rescues a car that lies on its roof while lives are left.
  bool ended = false;
  for (double driven = 0.0; !ended && driven < kRaceSeconds; driven += kRescueLook) {
    ended = hooks_.runUntil(kRescueLook, over);
    if (!ended && Shown("Rescue")) {
      if (auto error = hooks_.tap("Rescue")) return error;
    }
  }
  if (!ended) return "campaign: run " + std::to_string(run) + " did not end";
  const bool fell = !hooks_.sawEvent("result");
  Wait(fell ? 0.1 : 1.5);
  hooks_.autopilot.SetEnabled(false);

  std::string title = "BridgeFall";
  float distance = 0.0f;
  int earned = 0;
  if (!fell && GameManager::instance) {
    distance = GameManager::instance->distSn;
    earned = GameManager::instance->totalMon;
    if (GameObject* label = SceneManager::GetActiveScene().FindIncludingInactive("ResultTitle")) {
      if (Text* text = label->GetComponent<Text>()) title = text->text;
    }
  }
  const std::vector<bool> after = StoredRoad();
  const bool finishedStage = after != before;
  finishedGame = after[kStages];

  // The points the garage weighs its locked cars by when the menu next starts: the
  // earned parts' points plus the stages' time points.
  const int points = PlayerPrefs::GetInt(PrefKeys::kAchievements) + Achievements::GetTimeAchievPoints();

  EventWriter::Members boughtList = EventWriter::Members::array();
  for (const Purchase& p : bought) boughtList.push_back(p.component);
  hooks_.events.Write("campaign", {{"run", run},
                                   {"map", MapOf(linear)},
                                   {"stage", StageOf(linear)},
                                   {"car", SnapScrolling::selectedCarID},
                                   {"title", title},
                                   {"distance", static_cast<int>(distance) * 7},
                                   {"kills", Ragdoll::raceKillCount},
                                   {"earned", earned},
                                   {"money", moneyAfter},
                                   {"bought", boughtList},
                                   {"finished", finishedStage},
                                   {"points", points}});

  // Credit the change on this stage to the purchases made before this run.
  const double stageLength =
      GameManager::instance && !GameManager::instance->endPos.empty()
          ? GameManager::instance->endPos[std::min<std::size_t>(GameManager::instance->endPos.size() - 1,
                                                                static_cast<std::size_t>(StageOf(linear) - 1))]
                .x
          : 1.0;
  const double share = (fell ? 0.0 : distance) / std::max(1.0, stageLength);
  const int car = SnapScrolling::selectedCarID;
  if (car >= 0 && car < static_cast<int>(best_.size())) {
    Best& best = best_[static_cast<std::size_t>(car)];
    if (best.stage != linear) best = {linear, share, 0};
    best.share = std::max(best.share, share);
    ++best.runs;
  }
  // Another car's run says nothing about what the purchases for this one brought.
  if (pendingStage_ == linear && pendingCar_ == car) {
    double spent = 0.0;
    for (const Purchase& p : pending_) spent += p.cost;
    for (const Purchase& p : pending_) {
      Yield& y = yields_[static_cast<std::size_t>(p.component)];
      y.distance += (share - pendingShare_) * p.cost / std::max(1.0, spent);
      y.money += p.cost;
    }
  }
  for (const Purchase& p : bought) yields_[static_cast<std::size_t>(p.component)].tried = true;
  pending_ = bought;
  pendingCar_ = car;
  pendingStage_ = finishedStage ? -1 : linear;
  pendingShare_ = share;
  return std::nullopt;
}

std::optional<std::string> Campaign::Play(int runs, Policy policy) {
  if (auto error = ToMenu()) return error;
  bool inMenu = true;
  for (int run = 1; run <= runs; ++run) {
    std::vector<Purchase> bought;
    const int linear = FurthestStage(StoredRoad());
    if (inMenu) {
      if (auto error = InMenu(policy, linear, bought)) return error;
      if (auto error = StartStage(linear)) return error;
    }
    const int moneyAfter = Resources::money;
    bool finishedGame = false;
    if (auto error = Race(run, linear, bought, moneyAfter, finishedGame)) return error;
    if (finishedGame) {
      // The closing sequence and the credits hand over to the menu by themselves.
      if (auto error = ToMenu()) return error;
      hooks_.events.Write("campaignDone", {{"runs", run}});
      return std::nullopt;
    }
    // Back to the garage when there is something to do there, else a new run at once.
    const bool nextStageOpened = FurthestStage(StoredRoad()) != linear;
    const bool shop = policy == Policy::Greedy || nextStageOpened;
    const std::string control = shop ? "Garage" : "Restart";
    // The result window counts its figures up before its buttons can be pressed. A car
    // that rolls on into a ravine after its result starts a new run by itself.
    hooks_.runUntil(kSceneSeconds, [&] { return Shown(control) || hooks_.sawEvent("newRun"); });
    if (hooks_.sawEvent("newRun")) {
      Wait(1.0);
      hooks_.runUntil(kSceneSeconds, [] { return SceneManager::GetActiveScene().started(); });
      inMenu = false;
      continue;
    }
    if (auto error = hooks_.tap(control)) return error;
    if (shop) {
      if (auto error = ToMenu()) return error;
    } else {
      Wait(1.0);
      hooks_.runUntil(kSceneSeconds, [] { return SceneManager::GetActiveScene().started(); });
      Wait(0.2);
    }
    inMenu = shop;
  }
  return std::nullopt;
}
