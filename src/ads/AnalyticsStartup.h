#pragma once

#include "common/Sequence.h"
#include "platform/scene/Component.h"

// Starts the analytics service when its scene starts: checks its dependencies and,
// when they are there, brings up its default app. When they are not, one error
// line says why and the game goes on without analytics.
class AnalyticsStartup final : public Component {
 public:
  void Start() override;

 private:
  Sequence CheckDependencies();
};
