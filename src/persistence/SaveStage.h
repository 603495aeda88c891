#pragma once

#include <vector>

#include "persistence/RecordSizes.h"

// The stage record as stored under "DataStage": road[k] is true when the stage
// with linear index k is unlocked; the last entry marks the finished game.
struct SaveStage final {
  std::vector<bool> road;

  void StageInit() {
    road.assign(RecordSizes::kRoad, false);
    road[0] = true;
  }

  template <class V>
  void VisitFields(V& v) {
    v("road", road);
  }
};
