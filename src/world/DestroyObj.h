#pragma once

#include "platform/Component.h"

// A breakable object. The class-wide count of objects broken in this run is reset
// by the race manager; breaking comes with the world objects.
class DestroyObj : public Component {
 public:
  static inline int countBox = 0;
};
