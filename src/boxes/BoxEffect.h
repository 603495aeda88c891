#pragma once

#include <string>

#include "common/Color.h"
#include "common/LocalizedText.h"

// A timed box effect: a data asset, shared by every box that lists it and alive for
// the whole program run, that random and specific boxes hand to the notice banner,
// which uses it, announces it and later cancels it. Stand-in until the effects land:
// Use and CancelUse write the diagnostic line and tell the outside ("boxEffect"
// events with the asset's name and "use" or "cancel"); the effect types derive from it.
class BoxEffect {
 public:
  virtual ~BoxEffect() = default;

  std::string name;        // the asset's name in the data
  int id = 0;              // identifies the asset; nothing depends on it
  LocalizedText nameEffect;  // shown by the banner
  Color color;             // tint of the banner's picture
  std::string clip;        // voice line that announces the effect
  int action = 10;         // duration in whole seconds

  virtual void Use();
  virtual void CancelUse();
};
