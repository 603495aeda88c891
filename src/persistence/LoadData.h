#pragma once

#include <cstddef>
#include <vector>

#include "persistence/SharedArray.h"

// The upgrade state as last loaded; the car, the garage and the world read it.
// Its arrays are shared with the garage (see SharedArray.h). Never stored itself:
// the stored text is parsed as a SaveData and its arrays are handed over.
struct LoadData final {
  SharedArray<float> upSusp = MakeSharedArray<float>();
  SharedArray<int> upSpeed = MakeSharedArray<int>();
  SharedArray<float> upTire = MakeSharedArray<float>();
  SharedArray<float> upBoost = MakeSharedArray<float>();
  SharedArray<int> upTank = MakeSharedArray<int>();
  SharedArray<int> upRecovery = MakeSharedArray<int>();
  SharedArray<int> upDefence = MakeSharedArray<int>();
  SharedArray<int> upWeapon = MakeSharedArray<int>();

  // New arrays, as a fresh record would have: the garage keeps the old ones until
  // the next LoadData shares these.
  void UpgradeInit(int cars) {
    const auto count = static_cast<std::size_t>(cars);
    upSusp = MakeSharedArray(std::vector<float>(count, 0.0f));
    upSpeed = MakeSharedArray(std::vector<int>(count, 0));
    upTire = MakeSharedArray(std::vector<float>(count, 0.0f));
    upBoost = MakeSharedArray(std::vector<float>(count, 0.0f));
    upTank = MakeSharedArray(std::vector<int>(count, 0));
    upRecovery = MakeSharedArray(std::vector<int>(count, 0));
    upDefence = MakeSharedArray(std::vector<int>(count, 0));
    upWeapon = MakeSharedArray(std::vector<int>(count, 0));
  }
};
