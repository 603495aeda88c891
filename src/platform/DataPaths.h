#pragma once

#include <filesystem>

// Where the game reads its data files (scenes, templates, texts): $SUNDOWN_DATA when
// set, else the data/ folder the build was configured with.
std::filesystem::path DataDirectory();
