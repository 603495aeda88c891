/*
 * Picks the data folder, treating an empty environment variable as unset.
 */
#include "platform/DataPaths.h"

#include <cstdlib>

std::filesystem::path DataDirectory() {
  if (const char* fromEnv = std::getenv("SUNDOWN_DATA"); fromEnv && *fromEnv) return fromEnv;
  return SUNDOWN_DATA_DIR;
}
