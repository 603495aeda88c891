#pragma once

#include <filesystem>

// Where the game reads its data files (scenes, templates, texts), in this order:
// $SUNDOWN_DATA when set; share/sundown beside the installed binary's prefix
// (<prefix>/bin/sundown reads <prefix>/share/sundown); else the data/ folder the
// build was configured with, so a binary run from its build tree finds the sources.
std::filesystem::path DataDirectory();

// The installed data folder for a binary at `executable`, or empty when the binary
// is not installed (no share/sundown under its prefix).
std::filesystem::path InstalledDataDirectory(const std::filesystem::path& executable);
