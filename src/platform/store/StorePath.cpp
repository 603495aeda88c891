#include "platform/store/StorePath.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// Unset and empty mean the same, as for every XDG variable.
std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultStorePath() {
  if (std::filesystem::path store = FromEnvironment("SUNDOWN_STORE"); !store.empty()) return store;
  const std::filesystem::path folder = UserDataFolder();
  return folder.empty() ? folder : folder / "prefs.sqlite";
}

std::filesystem::path UserDataFolder() {
  std::filesystem::path dataHome = FromEnvironment("XDG_DATA_HOME");
  // The XDG rules say a relative XDG_DATA_HOME is invalid and to be ignored.
  if (dataHome.is_relative()) {
    const std::filesystem::path home = FromEnvironment("HOME");
    if (home.empty()) return {};
    dataHome = home / ".local" / "share";
  }
  const std::filesystem::path folder = dataHome / "sundown-run";
  // A failure here shows up, with the path, when the store cannot be opened.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}
