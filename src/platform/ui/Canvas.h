#pragma once

#include "platform/scene/Component.h"

// The root of the screen's UI. Objects under a canvas are placed in pixels of the
// reference resolution (1280 x 720), origin at the screen's centre, y up; the
// presentation scales them to the window.
//
// Canvases draw in the order of `sortingOrder`, lowest first (equal ones in scene
// order), and a finger hits the topmost: the race's windows sit on a canvas above
// the race controls, whatever file or order they came from.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
};
