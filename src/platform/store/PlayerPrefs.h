#pragma once

// The store room (platform/store): the player's preferences and progress on disk.
// PrefsStore keeps them in one SQLite file (PrefsStoreWorker syncs it to the disk on
// a thread of its own, StorePath chooses where it lives), WebStorage mounts a
// browser's IndexedDB under it, and PlayerPrefs below is what game code calls.
// Only this room's .cpp files include SQLite.

#include <string>
#include <string_view>

class PrefsStore;

// The preferences the game code reads and writes, wherever they are kept. The
// app opens the player's store at start-up and installs it here; until then
// (and in tests of other subsystems) a memory-only store stands in, so every
// call works at any time. Main thread only, like PrefsStore.
namespace PlayerPrefs {

// The caller keeps ownership; nullptr goes back to the memory-only store. A
// store that is destroyed while installed uninstalls itself.
void Use(PrefsStore* store);
// The installed store, or nullptr while the memory-only one stands in.
PrefsStore* Installed();
PrefsStore& Current();

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.0f);
std::string GetString(std::string_view key, std::string_view fallback = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();
bool Save();
// Slow (milliseconds): between scenes, never inside a frame.
bool Checkpoint();

}  // namespace PlayerPrefs
