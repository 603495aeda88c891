#pragma once

#include <string>

#include "common/Color.h"
#include "platform/scene/Component.h"

// A text label. The presentation draws it; the game and the headless driver read
// and write `text`.
class Text final : public Component {
 public:
  std::string text;
  float fontSize = 32.0f;  // reference-resolution pixels
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};
