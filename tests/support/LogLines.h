/*
 * Registers itself as the log listener for its lifetime, stores lines in the order they arrive and
 * returns the texts of one level on request.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Log.h"

// Collects the log lines of one test (and keeps them off stderr).
class LogLines final {
 public:
  struct Line {
    Log::Level level;
    std::string text;
  };

  LogLines() {
    Log::SetEchoToStderr(false);
    Log::SetListener([this](Log::Level level, std::string_view text) { lines.push_back({level, std::string(text)}); });
  }
  ~LogLines() {
    // The listener captures this object, so it has to be removed before the object goes.
    Log::SetListener({});
    Log::SetEchoToStderr(true);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<std::string> At(Log::Level level) const {
    std::vector<std::string> found;
    for (const auto& line : lines) {
      if (line.level == level) found.push_back(line.text);
    }
    return found;
  }

  std::vector<Line> lines;
};
