#pragma once

#include "platform/Component.h"

// A zombie body. The class-wide counters are shared by every zombie of a race and
// reset by the race manager; the bodies themselves come with the world objects.
class Ragdoll final : public Component {
 public:
  static inline int raceKillCount = 0;
  static inline int countShoot = 0;
  static inline int countBoss = 0;
  // A zombie or a saw has touched the car since the game was launched.
  static inline bool isDirty = false;
  // Seconds a dead zombie keeps bouncing off the car; set from the defence upgrade.
  static inline float colTime = 0.0f;
  static inline float changeVoice = 0.0f;
};
