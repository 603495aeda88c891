#pragma once

#include <filesystem>
#include <functional>

// A browser keeps the player's store in IndexedDB: the store's folder is mounted
// from it before the game starts and written back after each save. On the desktop
// every call does nothing (Mount calls `ready` at once): files are durable already.
namespace WebStorage {

// Mounts the folder from the browser's storage and fills it with what was kept
// there; `ready` runs once that is done (at the end of the call on the desktop).
void Mount(const std::filesystem::path& folder, std::function<void()> ready);
// Writes the mounted folder back to the browser's storage soon; a write already
// under way is followed by one more, so the last save always lands. Nothing
// happens before Mount (the desktop, the node build).
void PersistSoon();

}  // namespace WebStorage
