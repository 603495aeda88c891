#pragma once

#include <vector>

#include "persistence/RecordSizes.h"

// The achievement record as last loaded.
struct LoadAchievs final {
  std::vector<int> achKey;
  std::vector<int> achVal;

  void AchievsInit() {
    achKey.assign(RecordSizes::kAchievements, 0);
    achVal.assign(RecordSizes::kAchievements, 0);
  }
};
