#pragma once

#include <cstddef>
#include <vector>

// The upgrade record as stored under "Data": per-car accumulated upgrade values,
// index = car id. Member order is the order of the stored text.
struct SaveData final {
  std::vector<int> upSpeed;
  std::vector<float> upSusp;
  std::vector<float> upTire;
  std::vector<float> upBoost;
  std::vector<int> upTank;
  std::vector<int> upRecovery;
  std::vector<int> upDefence;
  std::vector<int> upWeapon;

  void UpgradeInit(int cars) {
    const auto count = static_cast<std::size_t>(cars);
    upSpeed.assign(count, 0);
    upSusp.assign(count, 0.0f);
    upTire.assign(count, 0.0f);
    upBoost.assign(count, 0.0f);
    upTank.assign(count, 0);
    upRecovery.assign(count, 0);
    upDefence.assign(count, 0);
    upWeapon.assign(count, 0);
  }

  template <class V>
  void VisitFields(V& v) {
    v("upSpeed", upSpeed);
    v("upSusp", upSusp);
    v("upTire", upTire);
    v("upBoost", upBoost);
    v("upTank", upTank);
    v("upRecovery", upRecovery);
    v("upDefence", upDefence);
    v("upWeapon", upWeapon);
  }
};
