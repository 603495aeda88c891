#pragma once

#include "persistence/SharedArray.h"
#include "platform/Component.h"

// The garage. Its eight level arrays (index = car id, accumulated upgrade values)
// are the arrays of SaveLoadManager::dataLoad once LoadData has run: a purchase
// written here is what the car and the world read.
class Upgrade final : public Component {
 public:
  Upgrade();
  ~Upgrade() override;

  SharedArray<int> upSpeed;
  SharedArray<float> upSusp;
  SharedArray<float> upTire;
  SharedArray<float> upBoost;
  SharedArray<int> upTank;
  SharedArray<int> upRecovery;
  SharedArray<int> upDefence;
  SharedArray<int> upWeapon;
};
