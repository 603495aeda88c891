#pragma once

#include <functional>
#include <string>
#include <string_view>

// The platform log: plain text lines. Every line goes to stderr; the headless
// driver also listens and turns each line into a "log" event.
namespace Log {

enum class Level { Info, Warning, Error };

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Level level, std::string_view line);

// One listener at a time (the driver); pass an empty function to remove it.
using Listener = std::function<void(Level, std::string_view)>;
void SetListener(Listener listener);

// Tests silence stderr to keep their output readable; the listener still hears every line.
void SetEchoToStderr(bool echo);

const char* LevelName(Level level);

}  // namespace Log
