#pragma once

#include "platform/Component.h"

// A car's weapon. Its class-wide ammunition is set by the car from the weapon
// upgrade when a race starts; the weapons themselves come with the world objects.
class Weapon final : public Component {
 public:
  static inline int patronCount = 0;
};
