/*
 * Picks the data folder by trying sources in turn; the first that yields a path wins. Nothing is
 * cached, so each call looks again.
 */
#include "platform/data/DataPaths.h"

#include <cstdlib>
#include <system_error>

namespace {

std::filesystem::path RunningExecutable() {
  std::error_code error;
  // This Linux link names the running binary. If it cannot be read, the empty path makes the
  // search skip the installed folder.
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : path;
}

std::filesystem::path FindDataDirectory() {
  // An empty variable counts as unset; any other value is taken without checking that the folder
  // exists.
  if (const char* fromEnv = std::getenv("SUNDOWN_DATA"); fromEnv && *fromEnv) return fromEnv;
  if (auto installed = InstalledDataDirectory(RunningExecutable()); !installed.empty()) return installed;
  return SUNDOWN_DATA_DIR;
}

}  // namespace

std::filesystem::path InstalledDataDirectory(const std::filesystem::path& executable) {
  if (executable.empty()) return {};
  // <prefix>/bin/sundown (or <prefix>/games/sundown) -> <prefix>/share/sundown
  const auto candidate = executable.parent_path().parent_path() / "share" / "sundown";
  std::error_code error;
  // Requiring the scenes folder means a bare share/sundown does not count as installed.
  if (!std::filesystem::is_directory(candidate / "scenes", error)) return {};
  return candidate;
}

std::filesystem::path DataDirectory() {
  // The environment can change between tests of one process; the executable cannot.
  return FindDataDirectory();
}
