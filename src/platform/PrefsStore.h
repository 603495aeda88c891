#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

// The player's preferences: a key-value store of ints, floats and strings kept
// in a SQLite file. Reads and writes touch only memory, so they are safe to call
// every frame; Save() makes everything changed since the last save durable in
// one transaction, and Checkpoint() folds the write-ahead log back into the file
// (slow, so the game calls it between scenes). Not thread-safe: main thread only.
class PrefsStore final {
 public:
  // Never returns null. A file that is not a valid store is kept aside under a
  // new name and replaced by an empty store; if no file can be used at all the
  // store lives in memory for the session. Either way one error line is logged.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& path);
  static std::unique_ptr<PrefsStore> OpenInMemory();

  // Checkpoints, but does not save: changes made since the last Save() are lost.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool HasKey(std::string_view key) const;

  // An absent key, or one holding another type, reads as the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // A key holds one value of one type: setting it replaces whatever it held.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // False when the write failed (logged); the changes stay pending and the next
  // Save() tries again. A memory-only store has nothing to write and returns true.
  bool Save();
  bool Checkpoint();

  // The file this store writes to; empty when it lives in memory only.
  const std::filesystem::path& Path() const { return path_; }
  bool IsPersistent() const { return database_ != nullptr; }

  // Sorted by key (byte order).
  std::vector<PrefEntry> Entries() const;

 private:
  struct Database;

  PrefsStore(std::filesystem::path path, std::unique_ptr<Database> database,
             std::map<std::string, PrefValue, std::less<>> values);

  void Set(std::string_view key, PrefValue value);

  std::filesystem::path path_;
  std::unique_ptr<Database> database_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // Keys changed since the last save; a dirty key missing from values_ was deleted.
  std::set<std::string, std::less<>> dirty_;
  bool clearPending_ = false;
};
