#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

// Scene changes behind the transition overlay. Stand-in until the scene flow lands:
// a new run reloads the scene at once, without the overlay.
class LoadScene final : public Component {
 public:
  static Instance<LoadScene> instance;
  void Awake() override;

  // Reloads the current scene for a new run.
  void NewStartLoad();
};
