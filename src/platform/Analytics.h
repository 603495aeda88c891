#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The analytics service. This build keeps events on the player's machine: each
// event is appended as one JSON line ({"event": name, "parameters": {...}}) to
// $SUNDOWN_ANALYTICS, else analytics.jsonl beside the player's store when it opened
// as a file, else in the game's data folder (UserDataFolder). No folder is ever
// created for it: a file whose folder is missing is not written (one warning).
// Nothing is sent anywhere.
namespace Analytics {

// The service's standard parameter names.
inline constexpr const char* kParameterLevel = "level";
inline constexpr const char* kParameterLevelName = "level_name";

using Value = std::variant<int, double, std::string>;
using Parameters = std::vector<std::pair<std::string, Value>>;

void LogEvent(const std::string& name, const Parameters& parameters);
std::filesystem::path EventsFile();
// Where the events go when $SUNDOWN_ANALYTICS is not set (the app puts them next to
// the store it opened); empty goes back to the data folder.
void SetEventsFile(std::filesystem::path file);

}  // namespace Analytics
