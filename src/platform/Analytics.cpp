/*
 * Appends each event to a local file as one line of JSON, opening the file anew every time. The
 * path is also settled per event, so a change through SetEventsFile or the environment takes
 * effect with the next one. A failure costs that event and a warning, and the caller is not told.
 */
#include "platform/Analytics.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "common/Log.h"
#include "platform/StorePath.h"

namespace Analytics {

namespace {
// A local static is built on first use, so the path can be set whatever the order of static
// initialization.
std::filesystem::path& ChosenFile() {
  static std::filesystem::path file;
  return file;
}
}  // namespace

void SetEventsFile(std::filesystem::path file) { ChosenFile() = std::move(file); }

std::filesystem::path EventsFile() {
  if (const char* fromEnv = std::getenv("SUNDOWN_ANALYTICS"); fromEnv && *fromEnv) return fromEnv;
  if (!ChosenFile().empty()) return ChosenFile();
  const auto folder = UserDataFolder();
  return folder.empty() ? std::filesystem::path() : folder / "analytics.jsonl";
}

void LogEvent(const std::string& name, const Parameters& parameters) {
  // The ordered type keeps "event" ahead of "parameters" in the text.
  nlohmann::ordered_json line;
  line["event"] = name;
  line["parameters"] = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters) {
    const std::string& key = parameter.first;
    std::visit([&](const auto& v) { line["parameters"][key] = v; }, parameter.second);
  }
  const auto file = EventsFile();
  if (file.empty()) {
    Log::Warning("analytics: nowhere to keep the event " + name);
    return;
  }
  std::ofstream out(file, std::ios::app);
  // Indent -1 keeps the event on one line. Invalid UTF-8 is replaced, where the default handler
  // would throw.
  if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushed before the test, so that a failed write shows in the stream's state.
  out.flush();
  if (!out) Log::Warning("analytics: cannot write " + file.string() + "; the event " + name + " is dropped");
}

}  // namespace Analytics
