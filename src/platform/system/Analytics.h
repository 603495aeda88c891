#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/AsyncOperation.h"

// The analytics service. This build keeps events on the player's machine: each
// event is appended as one JSON line ({"event": name, "parameters": {...}}) to
// $SUNDOWN_ANALYTICS, else analytics.jsonl beside the player's store when it opened
// as a file, else in the game's data folder (UserDataFolder). No folder is ever
// created for it: a file whose folder is missing is not written (one warning).
// SUNDOWN_ANALYTICS=off writes nothing at all. Nothing is sent anywhere.
namespace Analytics {

// The service's standard parameter names.
inline constexpr const char* kParameterLevel = "level";
inline constexpr const char* kParameterLevelName = "level_name";

using Value = std::variant<int, double, std::string>;
using Parameters = std::vector<std::pair<std::string, Value>>;

void LogEvent(const std::string& name, const Parameters& parameters);
// Empty when analytics are off or there is nowhere to keep them.
std::filesystem::path EventsFile();
// Where the events go when $SUNDOWN_ANALYTICS is not set (the app puts them next to
// the store it opened); empty goes back to the data folder.
void SetEventsFile(std::filesystem::path file);
// The player turned analytics off (SUNDOWN_ANALYTICS=off).
bool IsOff();

// What the start-up's check found.
enum class DependencyStatus {
  Available,        // the events file can be written
  Disabled,         // analytics are off
  MissingFolder,    // the events file's folder does not exist
  NotWritable,      // the file or its folder refuses writing
  NowhereToKeep,    // no events file at all (no data folder)
};
const char* StatusName(DependencyStatus status);

// The start-up's check of what the service needs. It completes on the main
// thread at the start of the first frame after it was asked for, on every run
// alike.
class DependencyCheck final : public AsyncOperation {
 public:
  DependencyStatus status() const { return status_; }
  // The status and what it concerns ("missing-folder: /no/such/analytics.jsonl").
  std::string Describe() const;

 private:
  friend void RunDependencyCheck(DependencyCheck& check);
  DependencyStatus status_ = DependencyStatus::Available;
  std::filesystem::path file_;
};
// Starts the check; nothing is changed or created, only looked at. A check that
// fails leaves the service down: later events are dropped without a word (the
// start-up said why once).
std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync();

// The service's default app. Asking for it brings the service up.
class App final {
 public:
  static App& DefaultInstance();
  static bool IsUp();
  const std::filesystem::path& eventsFile() const { return eventsFile_; }

 private:
  App() = default;
  std::filesystem::path eventsFile_;
};

// Back to a game that has checked nothing (a new session, tests).
void ResetService();

}  // namespace Analytics
