#pragma once

#include "boxes/SavedValueEffect.h"

// Sets the road material's friction; the end gives back the friction it replaced,
// only to the same road it was taken from.
class FrictionEffect : public SavedValueEffect {
 public:
  void Use() override;
  void CancelUse() override;

 protected:
  explicit FrictionEffect(float friction) : friction_(friction) {}

 private:
  float friction_;
};
