#include "EventWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "platform/Time.h"

double EventWriter::Tidy(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

void EventWriter::Write(const std::string& event, const Members& members) {
  Members line = Members::object();
  line["t"] = std::round(Time::GameTime() * 1000.0) / 1000.0;
  line["event"] = event;
  for (const auto& [key, value] : members.items()) line[key] = value;
  // Line by line: a program reading the events through a pipe sees each as it happens.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
}
