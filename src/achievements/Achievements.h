#pragma once

#include <array>
#include <utility>
#include <vector>

#include "achievements/AchievClass.h"
#include "persistence/RecordSizes.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// The scene's achievements: the definitions from scene data and the in-memory
// list of parts earned, which SaveLoadManager::LoadAchievs fills.
class Achievements final : public Component {
 public:
  Achievements();
  ~Achievements() override;

  // Reporters reach the scene's achievements here.
  static Instance<Achievements> instance;
  // Points of every earned achievement part and the stages' time points; the
  // garage unlocks cars with them.
  static inline int achievPoints = 0;
  void Awake() override;

  // A reporter has stored its value under "Achiev" + id and reports it. Stand-in
  // until achievement tracking lands: it only tells the outside (an
  // "achievementReport" event with id and value), so tests and scripts see every report.
  void CheckAchiev(int id, int value);

  // Index = achievement id. A fixed array, so the list's pointers into it stay
  // valid for the component's life.
  std::array<AchievClass, RecordSizes::kAchievements> achievements;
  // Entry i belongs to achievement id i: (its definition in `achievements`,
  // number of parts earned).
  std::vector<std::pair<const AchievClass*, int>> achievs;
};
