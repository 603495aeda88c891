/*
 * Appends events as JSON lines to a local file and works out which file that is. EventsFile
 * resolves the path afresh on each call, for LogEvent, the dependency check and the default app
 * alike. A failed check sets checkFailed in the shared ServiceState, and LogEvent then drops
 * events until a later check passes or ResetService runs. The shared state has no lock.
 */
#include "platform/system/Analytics.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/StorePath.h"
#include "platform/scene/Time.h"

namespace Analytics {

namespace {

constexpr std::string_view kOff = "off";

std::filesystem::path& ChosenFile() {
  static std::filesystem::path file;
  return file;
}

struct ServiceState {
  // Starts out false, so events logged before a check has run are written.
  bool checkFailed = false;
  bool up = false;
  int generation = 0;  // a check started before ResetService completes as a no-op
};
ServiceState& State() {
  static ServiceState state;
  return state;
}

const char* Setting() {
  const char* fromEnv = std::getenv("SUNDOWN_ANALYTICS");
  return fromEnv && *fromEnv ? fromEnv : nullptr;
}

}  // namespace

void SetEventsFile(std::filesystem::path file) { ChosenFile() = std::move(file); }

// The match is exact: "OFF" does not count as off, and EventsFile takes it as a relative file
// name.
bool IsOff() {
  const char* setting = Setting();
  return setting && setting == kOff;
}

// The environment variable beats the file given to SetEventsFile. UserDataFolder, which creates
// its folder, is asked only when neither is set.
std::filesystem::path EventsFile() {
  if (IsOff()) return {};
  if (const char* fromEnv = Setting()) return fromEnv;
  if (!ChosenFile().empty()) return ChosenFile();
  const auto folder = UserDataFolder();
  return folder.empty() ? std::filesystem::path() : folder / "analytics.jsonl";
}

void LogEvent(const std::string& name, const Parameters& parameters) {
  if (IsOff() || State().checkFailed) return;
  nlohmann::ordered_json line;
  line["event"] = name;
  // Set up front so that an event without parameters carries {} and not null.
  line["parameters"] = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters) {
    const std::string& key = parameter.first;
    // The value keeps its type: an int 3 is written as 3, a string as "3". A key given twice keeps
    // its last value.
    std::visit([&](const auto& v) { line["parameters"][key] = v; }, parameter.second);
  }
  const auto file = EventsFile();
  if (file.empty()) {
    Log::Warning("analytics: nowhere to keep the event " + name);
    return;
  }
  std::ofstream out(file, std::ios::app);
  // With the replace handler, invalid UTF-8 in a name or value becomes U+FFFD; the default handler
  // would throw.
  if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushed before the test below, because a full disk may show only when the buffer is written
  // out.
  out.flush();
  if (!out) Log::Warning("analytics: cannot write " + file.string() + "; the event " + name + " is dropped");
}

const char* StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::Disabled: return "disabled";
    case DependencyStatus::MissingFolder: return "missing-folder";
    case DependencyStatus::NotWritable: return "not-writable";
    case DependencyStatus::NowhereToKeep: return "nowhere-to-keep";
  }
  return "unknown";
}

std::string DependencyCheck::Describe() const {
  std::string text = StatusName(status_);
  if (!file_.empty()) text += ": " + file_.string();
  return text;
}

void RunDependencyCheck(DependencyCheck& check) {
  check.file_ = EventsFile();
  std::error_code ec;
  // A bare name such as "events.jsonl" has no parent path; its folder is the current one.
  const auto folder = check.file_.has_parent_path() ? check.file_.parent_path() : std::filesystem::path(".");
  // Tested before the empty path: EventsFile also returns empty when analytics are off, which
  // would otherwise read as NowhereToKeep.
  if (IsOff()) {
    check.status_ = DependencyStatus::Disabled;
  } else if (check.file_.empty()) {
    check.status_ = DependencyStatus::NowhereToKeep;
  } else if (!std::filesystem::is_directory(folder, ec)) {
    check.status_ = DependencyStatus::MissingFolder;
  } else if (std::filesystem::exists(check.file_, ec) ? ::access(check.file_.c_str(), W_OK) != 0
                                                       : ::access(folder.c_str(), W_OK) != 0) {
    check.status_ = DependencyStatus::NotWritable;
  } else {
    check.status_ = DependencyStatus::Available;
  }
  State().checkFailed =
      check.status_ != DependencyStatus::Available && check.status_ != DependencyStatus::Disabled;
}

std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() {
  auto check = std::make_shared<DependencyCheck>();
  const std::uint64_t askedIn = Time::FrameCount();
  const int generation = State().generation;
  std::weak_ptr<DependencyCheck> pending = check;
  // The hook holds only a weak pointer, so dropping the returned check cancels it. Asked for in
  // frame 41, it does nothing until the count moves on, normally to 42. After Complete, the IsDone
  // test stops it from running again.
  FrameLoop::Get().AddFrameHook([pending, askedIn, generation] {
    const auto running = pending.lock();
    if (!running || running->IsDone() || generation != State().generation) return;
    if (Time::FrameCount() == askedIn) return;  // a later frame than the asking one
    RunDependencyCheck(*running);
    running->Complete();
  });
  return check;
}

// The path is taken when the service comes up and stays until ResetService; a SetEventsFile call
// in between redirects LogEvent but not eventsFile().
App& App::DefaultInstance() {
  static App app;
  if (!State().up) {
    app.eventsFile_ = EventsFile();
    State().up = true;
    Log::Info("analytics: up; events are kept in " + app.eventsFile_.string() + " and never sent");
  }
  return app;
}

bool App::IsUp() { return State().up; }

void ResetService() {
  State().checkFailed = false;
  State().up = false;
  ++State().generation;
}

}  // namespace Analytics
