#pragma once

#include <vector>

#include "persistence/RecordSizes.h"

// The achievement record as stored under "DataAchievs": achVal[id] is the number
// of parts of achievement id earned. achKey is never filled and stays all zeros,
// but it is part of the stored text.
struct SaveAchievs final {
  std::vector<int> achKey;
  std::vector<int> achVal;

  void AchievsInit() {
    achKey.assign(RecordSizes::kAchievements, 0);
    achVal.assign(RecordSizes::kAchievements, 0);
  }

  template <class V>
  void VisitFields(V& v) {
    v("achKey", achKey);
    v("achVal", achVal);
  }
};
