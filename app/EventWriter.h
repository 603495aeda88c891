#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <functional>
#include <string>

#include "platform/scene/GameEvents.h"

// Writes the driver's events: one JSON object a line, "t" (game seconds, to the
// millisecond) and "event" first, then the event's own members in order.
class EventWriter final {
 public:
  explicit EventWriter(std::ostream& out) : out_(out) {}

  using Members = nlohmann::ordered_json;
  void Write(const std::string& event, const Members& members = Members::object());

  // A float as the shortest decimal that reads back as the same float (12.1, not
  // 12.100000381469727), so printed values look like the game's numbers.
  static double Tidy(float value);
  static double Tidy(double value) { return value; }
  // A game event's field as JSON, floats tidied.
  static Members FieldValue(const GameEvents::Value& value);

  // The clock "t" reads; empty: the game's own (a playback shows the recorded run's times).
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

 private:
  std::ostream& out_;
  std::function<double()> clock_;
};
