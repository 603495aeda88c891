#include "platform/store/PrefsStoreWorker.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fs = std::filesystem;

namespace {
// As long as the store's own connection waits for another copy of the game.
constexpr int kBusyTimeoutMs = 1000;
}  // namespace

PrefsStoreWorker::PrefsStoreWorker(fs::path path) : path_(std::move(path)), thread_([this] { Run(); }) {}

PrefsStoreWorker::~PrefsStoreWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  if (connection_ != nullptr) sqlite3_close_v2(connection_);
}

void PrefsStoreWorker::RequestSync() {
  {
    const std::lock_guard lock(mutex_);
    syncDue_ = true;
    ++requested_;
  }
  wake_.notify_one();
}

void PrefsStoreWorker::RequestCheckpoint() {
  {
    const std::lock_guard lock(mutex_);
    checkpointDue_ = true;
    ++requested_;
  }
  wake_.notify_one();
}

void PrefsStoreWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = requested_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

std::vector<std::string> PrefsStoreWorker::TakeErrors() {
  const std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

void PrefsStoreWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return syncDue_ || checkpointDue_ || stopping_; });
    if (!syncDue_ && !checkpointDue_) return;  // stopping, with nothing left to do
    const bool checkpoint = std::exchange(checkpointDue_, false);
    const bool sync = std::exchange(syncDue_, false);
    const std::uint64_t covered = requested_;
    lock.unlock();
    // A checkpoint syncs the log before it copies anything, so it covers a sync.
    if (checkpoint) {
      Checkpoint();
    } else if (sync) {
      Sync();
    }
    lock.lock();
    finished_ = covered;
    done_.notify_all();
  }
}

void PrefsStoreWorker::Sync() {
  fs::path log = path_;
  log += "-wal";
  // SQLite keeps no lock on the log file itself (its locks live in the database
  // and the shared-memory file), so a descriptor of our own may open and close.
  const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;  // no log: nothing was written since it was folded back
  if (::fdatasync(fd) != 0) {
    const std::string reason = std::strerror(errno);
    const std::lock_guard lock(mutex_);
    errors_.push_back("preference store \"" + path_.string() + "\": syncing the log failed (" + reason + ")");
  }
  ::close(fd);
}

void PrefsStoreWorker::Checkpoint() {
  const auto fail = [&](const char* what) {
    const std::string reason = connection_ != nullptr ? sqlite3_errmsg(connection_) : "out of memory";
    const std::lock_guard lock(mutex_);
    errors_.push_back("preference store \"" + path_.string() + "\": " + what + " failed (" + reason + ")");
  };
  if (connection_ == nullptr) {
    if (sqlite3_open_v2(path_.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      fail("opening a connection for checkpoints");
      sqlite3_close_v2(connection_);
      connection_ = nullptr;
      return;
    }
    sqlite3_wal_autocheckpoint(connection_, 0);
    // Off the frame, waiting is harmless: the store's own connection may hold the
    // file a moment (rebuilding the log's index after the last session).
    sqlite3_busy_timeout(connection_, kBusyTimeoutMs);
    // FULL: the checkpoint syncs the log before copying it and the file after, so
    // nothing is dropped from the log that the file does not durably hold. A first
    // read lets the connection see the file is in log mode.
    if (sqlite3_exec(connection_, "PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
      fail("opening a connection for checkpoints");
      sqlite3_close_v2(connection_);
      connection_ = nullptr;
      return;
    }
  }
  // PASSIVE never takes the write lock, so a save in the frame goes on meanwhile.
  const int passive = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // BUSY: another copy of the game is folding the same file right now.
  if ((passive & 0xff) == SQLITE_BUSY) return;
  if (passive != SQLITE_OK) {
    fail("checkpoint");
    return;
  }
  // No TRUNCATE here: it would hold the write lock, and a save in the frame would
  // wait for it. Once everything is folded the next save starts the log over from
  // its beginning, so the file does not grow past a scene's worth of saves; the
  // store empties it when it closes.
}
