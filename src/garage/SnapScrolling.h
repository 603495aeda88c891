#pragma once

#include "platform/Component.h"

// The garage's car carousel. Its class-wide selected car is what the race drives;
// the carousel itself comes with the garage.
class SnapScrolling final : public Component {
 public:
  // Id 0..9 of the selected car.
  static inline int selectedCarID = 0;
};
