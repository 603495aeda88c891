#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Things worth telling whoever watches the game from outside: a result, a notice,
// an achievement. The headless driver prints each one as a JSON line; the window
// ignores them. Emitting costs nothing when nobody listens.
namespace GameEvents {

// Floats are the game's own numbers; the driver prints them as the shortest decimal.
using Value = std::variant<bool, int, float, double, std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;
using Listener = std::function<void(const std::string& kind, const Fields& fields)>;

void Emit(const std::string& kind, const Fields& fields = {});
// One listener at a time; an empty function removes it.
void SetListener(Listener listener);
// A second, independent listener for the replay recorder, so a recorded run still
// reaches the driver's listener. Called after the listener; empty removes it.
void SetRecorder(Listener recorder);

}  // namespace GameEvents
