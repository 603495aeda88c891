#pragma once

#include <algorithm>

#include "platform/scene/Component.h"

// A UI slider or progress bar. The game sets `value`; it is kept within the range.
class Slider final : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;

  float value() const { return value_; }
  void SetValue(float value) { value_ = std::clamp(value, minValue, std::max(minValue, maxValue)); }

 private:
  float value_ = 0.0f;
};
