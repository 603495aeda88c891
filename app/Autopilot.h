#pragma once

#include <set>
#include <string>

// Plays a race through the same buttons a player presses: holds the gas, keeps the
// car level with the tilt buttons and boosts while on the ground. The driver and
// the benchmarks use it to drive whole runs.
class Autopilot final {
 public:
  // Off releases every button it holds.
  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }

  // Before each frame: presses and releases buttons for the driven car. Nothing
  // happens without a car or once its run is over.
  void Drive();

 private:
  void Hold(const std::string& control, bool held);
  void ReleaseAll();

  bool enabled_ = false;
  std::set<std::string> held_;
};
