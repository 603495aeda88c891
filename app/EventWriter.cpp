#include "EventWriter.h"

#include <cmath>
#include <ostream>

#include "common/NumberText.h"

#include "platform/Time.h"

double EventWriter::Tidy(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  return NumberText::ParseDouble(NumberText::Shortest(value)).value_or(static_cast<double>(value));
}

void EventWriter::Write(const std::string& event, const Members& members) {
  Members line = Members::object();
  line["t"] = std::round(Time::GameTime() * 1000.0) / 1000.0;
  line["event"] = event;
  for (const auto& [key, value] : members.items()) line[key] = value;
  // Line by line: a program reading the events through a pipe sees each as it happens.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
}
