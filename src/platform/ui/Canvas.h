#pragma once

// The ui room (platform/ui): the components of the screen's UI. Canvas (below) is
// the root every UI element sits under; Image, Text, Button, Slider, ScrollView and
// InputField are the elements, Anchor pins one to a screen edge, LocalizeText
// translates a Text. They hold their state and callbacks: platform/render draws
// them and platform/input presses them. No outside library.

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
