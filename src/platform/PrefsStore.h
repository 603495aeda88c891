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
  // new name and replaced by an empty store; a store whose rows are partly bad
  // keeps the good ones and resets each bad one (a line naming its key). A file
  // that reads but takes no writes (a full disk) keeps its values in memory and
  // is tried again at each scene. If no file can be used at all the store lives
  // in memory for the session. Each case logs one error line.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& path);
  static std::unique_ptr<PrefsStore> OpenInMemory();

  // Checkpoints, but does not save: changes made since the last Save() are lost.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool HasKey(std::string_view key) const;

  // An absent key reads as the fallback. A key of another type reads by its
  // meaning where that is exact (an int as a float, a whole float as an int);
  // otherwise it reads as the fallback and one warning names the key.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // A key holds one value of one type: setting it replaces whatever it held. A
  // float that is not finite removes the key instead (one warning).
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // False when the write failed; the changes stay in memory. After a failure the
  // store does not try again (nor log again) until Checkpoint(), which the game
  // calls at each scene change: a full disk costs one line per scene, not one per
  // save. A memory-only store has nothing to write and returns true.
  bool Save();
  // Retries a failed save first.
  bool Checkpoint();

  // The file this store writes to; empty when it lives in memory only. A store
  // waiting for its file to take writes again keeps the path but is not persistent.
  const std::filesystem::path& Path() const { return path_; }
  bool IsPersistent() const { return database_ != nullptr; }

  // Sorted by key (byte order).
  std::vector<PrefEntry> Entries() const;

 private:
  struct Database;

  PrefsStore(std::filesystem::path path, std::unique_ptr<Database> database,
             std::map<std::string, PrefValue, std::less<>> values);

  void Set(std::string_view key, PrefValue value);
  void ReportType(std::string_view key, const PrefValue& value, const char* wanted) const;

  std::filesystem::path path_;
  std::unique_ptr<Database> database_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // Keys changed since the last save; a dirty key missing from values_ was deleted.
  std::set<std::string, std::less<>> dirty_;
  bool clearPending_ = false;
  // A save failed since the last checkpoint: later saves wait for the next one.
  bool saveFailing_ = false;
  // Without a database: the next Save() may try to open the file again.
  bool retryDue_ = false;
  // Keys whose type did not fit a read: warned about once until they are set.
  mutable std::set<std::string, std::less<>> reported_;
};
