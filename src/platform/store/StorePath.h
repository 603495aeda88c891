#pragma once

#include <filesystem>

// Where the player's preference store lives: $SUNDOWN_STORE if set, else
// $XDG_DATA_HOME/sundown-run/prefs.sqlite, else
// $HOME/.local/share/sundown-run/prefs.sqlite. Creates the sundown-run folder
// for the last two. Empty when there is nowhere to put it (no HOME either);
// PrefsStore::Open then keeps the preferences in memory.
std::filesystem::path DefaultStorePath();

// The game's own folder in the XDG data directory ($XDG_DATA_HOME/sundown-run or
// $HOME/.local/share/sundown-run), created if missing; $SUNDOWN_STORE plays no
// part. Empty when there is no such place.
std::filesystem::path UserDataFolder();
