#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// The application's core object: it only publishes itself, so there is one a
// scene can reach.
class AppCore final : public Component {
 public:
  static Instance<AppCore> instance;

  void Awake() override;
};
