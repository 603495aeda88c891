#pragma once

#include <filesystem>
#include <functional>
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
// every frame; Save() commits everything changed since the last save in one
// transaction, which survives the game being killed the moment Save() returns,
// and a thread of the store's own syncs it to the disk soon after. Checkpoint()
// asks that thread to fold the write-ahead log back into the file; no frame
// waits for the disk. Not thread-safe: call it from the main thread only.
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

  // Checkpoints (waiting for it), but does not save: changes made since the last
  // Save() are lost.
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
  // Retries a failed save first. The fold itself runs in the background: false
  // when the save failed again or an earlier background sync or fold had failed
  // (each logged once).
  bool Checkpoint();
  // Until every save so far is on the disk and every fold asked for is done. The
  // game never needs this; tests and tools that look at the file do.
  void WaitForDisk();

  // Called after each Save() and Checkpoint() with what it cost, for a benchmark
  // that watches what storage costs the frames of a whole run.
  struct CallCost {
    double seconds = 0.0;  // wall time
    // Times the thread slept inside the call (waiting on a lock or the disk), and
    // times the system took the processor away from it (a busy machine); -1 where
    // the system does not count them per thread.
    long waits = -1;
    long preemptions = -1;
  };
  using CallTimer = std::function<void(std::string_view call, const CallCost& cost)>;
  void SetCallTimer(CallTimer timer) { callTimer_ = std::move(timer); }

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
  bool SaveNow();
  bool CheckpointNow();
  template <typename Call>
  bool Timed(std::string_view name, Call call);
  void ReportType(std::string_view key, const PrefValue& value, const char* wanted) const;
  // Logs what went wrong on the disk thread since the last call; true if nothing did.
  bool ReportBackgroundErrors();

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
  CallTimer callTimer_;
};
