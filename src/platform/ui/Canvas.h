#pragma once

#include "platform/Component.h"

// The root of the screen's UI. Objects under a canvas are placed in pixels of the
// reference resolution (1280 x 720), origin at the screen's centre, y up; the
// presentation scales them to the window.
class Canvas final : public Component {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
};
