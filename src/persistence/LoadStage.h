#pragma once

#include <vector>

#include "persistence/RecordSizes.h"

// The stage state as last loaded; the menu and the car carousel read it.
struct LoadStage final {
  std::vector<bool> road;

  void StageInit() {
    road.assign(RecordSizes::kRoad, false);
    road[0] = true;
  }
};
