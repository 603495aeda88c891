#pragma once

#include "boxes/BoxEffect.h"

// Sets the car body's gravity scale for the effect's time; the end sets exactly 1.
class GravityEffect : public BoxEffect {
 public:
  void Use() override;
  void CancelUse() override;

 protected:
  explicit GravityEffect(float scale) : scale_(scale) {}

 private:
  float scale_;
};
