#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

// The preference store's disk work that may take milliseconds: syncing the
// write-ahead log to the disk and folding it back into the file. It runs on a
// thread of its own with its own connection, so no frame waits for the disk;
// the store's own commits only hand their pages to the operating system, which
// already makes them survive the game being killed. Requests made while one is
// running are merged into the next run. Errors are kept for the store to log on
// the main thread.
class PrefsStoreWorker final {
 public:
  explicit PrefsStoreWorker(std::filesystem::path path);
  // Finishes what was asked, then stops.
  ~PrefsStoreWorker();
  PrefsStoreWorker(const PrefsStoreWorker&) = delete;
  PrefsStoreWorker& operator=(const PrefsStoreWorker&) = delete;

  // Makes every commit so far durable.
  void RequestSync();
  // Folds the log back into the file, syncing the log first and the file after.
  void RequestCheckpoint();
  // Until everything asked so far is done.
  void WaitIdle();
  // Error lines since the last call, oldest first.
  std::vector<std::string> TakeErrors();

 private:
  void Run();
  void Sync();
  void Checkpoint();

  const std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool syncDue_ = false;
  bool checkpointDue_ = false;
  bool stopping_ = false;
  // Requests numbered as they come; finished_ is the last one fully done.
  std::uint64_t requested_ = 0;
  std::uint64_t finished_ = 0;
  std::vector<std::string> errors_;
  // Opened on the worker's thread at its first checkpoint; only that thread uses it.
  sqlite3* connection_ = nullptr;
  std::thread thread_;
};
