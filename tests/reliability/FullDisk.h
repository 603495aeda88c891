#pragma once

#include <signal.h>
#include <sys/resource.h>

// A disk that is full for this process: while `Fill()` holds, no file may grow
// (the file-size limit is set to zero), so every write that would add a byte
// fails as it does on a disk without room. Reads and writes within a file's
// size still work. The process ignores the signal such a write raises.
class FullDisk final {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void Fill() {
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  void Empty() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};
