#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/DestroyObj.h"

class BoxEffect;

// A random box: the driven car opens it (a car part without the car controller does
// not), the notice banner draws one of its thirteen effects, and the box stays in the
// scene hidden and without its polygon collider, so it opens once. Blasts leave it
// closed. Not counted among the broken boxes.
class DestroyEffectObj : public DestroyObj {
 public:
  std::string effectable;  // template of the opening effect
  // Index 3 and 9 count as negative effects (the banner's rule).
  std::vector<std::shared_ptr<BoxEffect>> boxEffects;

  void ExplodeTheObject(bool bar) override;
  void OnCollisionEnter(const Collision& collision) override;

 protected:
  // Everything but the notice; false when the blast case stops it.
  bool Open(bool bar);
  virtual void Announce();
  virtual const char* BreakKind() const { return "randomBox"; }
};
