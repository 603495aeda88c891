#pragma once

#include "platform/Component.h"

// Sound and music settings. The class-wide switches are read all over the game;
// the settings window that changes them comes with the menu.
class Settings final : public Component {
 public:
  static inline bool noSound = false;
  static inline bool noMusic = false;
  static inline bool isFading = false;
};
