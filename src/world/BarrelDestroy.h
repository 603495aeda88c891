#pragma once

#include "platform/Component.h"

// An exploding barrel. The class-wide count of barrels blown up in this run is
// reset by the race manager; the blasts come with the world objects.
class BarrelDestroy final : public Component {
 public:
  static inline int countBarrel = 0;
};
