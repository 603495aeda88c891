/*
 * Turns game values into JSON and writes each event to the stream as one flushed line, with floats
 * passed through Tidy so that they print short.
 */
#include "EventWriter.h"

#include <cmath>
#include <ostream>

#include "common/NumberText.h"

#include "platform/scene/Time.h"

double EventWriter::Tidy(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  return NumberText::ParseDouble(NumberText::Shortest(value)).value_or(static_cast<double>(value));
}

EventWriter::Members EventWriter::FieldValue(const GameEvents::Value& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) return Tidy(*f);
  if (const double* d = std::get_if<double>(&value)) return *d;
  return std::get<std::string>(value);
}

void EventWriter::Write(const std::string& event, const Members& members) {
  Members line = Members::object();
  // Rounded to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
  line["t"] = std::round((clock_ ? clock_() : Time::GameTime()) * 1000.0) / 1000.0;
  line["event"] = event;
  // A member named "t" or "event" replaces the value set above but keeps its place in the line.
  for (const auto& [key, value] : members.items()) line[key] = value;
  // Line by line: a program reading the events through a pipe sees each as it happens.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
}
