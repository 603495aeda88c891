#pragma once

#include <string>

#include "common/Color.h"
#include "platform/scene/Component.h"

// A UI image: a sprite by name, tinted, optionally filled only in part (a radial
// or horizontal fill, used by gauges and the rocket reload indicator).
class Image final : public Component {
 public:
  std::string sprite;
  Color color;
  float fillAmount = 1.0f;  // 0..1
};
