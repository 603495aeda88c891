#pragma once

#include <memory>

#include "world/DestroyEffectObj.h"

class BoxEffect;

// A specific box: opens like a random box but grants its one effect, and every
// specific box marks the run as having met a negative effect.
class DestroySpecificObj final : public DestroyEffectObj {
 public:
  std::shared_ptr<BoxEffect> boxEffect;

  void ExplodeTheObject(bool bar) override;

 protected:
  void Announce() override;
  const char* BreakKind() const override { return "specificBox"; }
};
