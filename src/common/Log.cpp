/*
 * Sends each line to stderr, if echoing is on, and then to the listener, if one is set. The three
 * level functions all go through Write.
 */
#include "common/Log.h"

#include <cstdio>

namespace Log {
namespace {
// Built on first use, so a line logged while other files' globals are still being initialised
// finds a valid listener object.
Listener& CurrentListener() {
  static Listener listener;
  return listener;
}
bool echoToStderr = true;
}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

void Write(Level level, std::string_view line) {
  if (echoToStderr) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "sundown: %s: %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  }
  if (CurrentListener()) CurrentListener()(level, line);
}

void Info(std::string_view line) { Write(Level::Info, line); }
void Warning(std::string_view line) { Write(Level::Warning, line); }
void Error(std::string_view line) { Write(Level::Error, line); }
void SetListener(Listener listener) { CurrentListener() = std::move(listener); }
void SetEchoToStderr(bool echo) { echoToStderr = echo; }

}  // namespace Log
