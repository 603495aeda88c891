#pragma once

#include "boxes/BoxEffect.h"

// Shakes the view: the scene camera (tagged "SceneCamera") plays its first clip, or
// "Shake" when it lists none, and an idle clip ends it, since a clip only stops by
// being replaced.
class CameraEffect final : public BoxEffect {
 public:
  void Use() override;
  void CancelUse() override;

 private:
  static constexpr const char* kShake = "Shake";
  static constexpr const char* kSteady = "Steady";
};
