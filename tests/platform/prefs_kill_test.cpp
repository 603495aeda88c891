#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/Log.h"
#include "support/TempDir.h"
#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 5;

std::string Key(int k) { return std::string("run.key").append(std::to_string(k)); }

// The child: saves iteration i into all five keys (three types) and then tells
// the parent i is durable, until it is killed. Every `savesPerScene` saves (when
// not 0) it checkpoints, as a scene change does, so kills also land while the
// log is being folded back into the file.
[[noreturn]] void SaveForever(const fs::path& path, int reportFd, int savesPerScene) {
  const auto store = PrefsStore::Open(path);
  if (!store->IsPersistent()) ::_exit(2);
  for (int i = 1;; ++i) {
    store->SetInt(Key(0), i);
    store->SetFloat(Key(1), static_cast<float>(i));
    store->SetString(Key(2), std::to_string(i));
    store->SetInt(Key(3), i);
    store->SetInt(Key(4), i);
    if (!store->Save()) ::_exit(3);
    if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    if (savesPerScene != 0 && i % savesPerScene == 0) store->Checkpoint();
  }
}

// The next reported iteration, or nothing once the child is gone or silent for too long.
std::optional<int> NextReport(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  if (::poll(&waiting, 1, 10000) != 1) return std::nullopt;
  int value = 0;
  // Writes of an int into a pipe are atomic, so a read gets all of one or none.
  if (::read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
  return value;
}

std::string IntegrityCheck(const fs::path& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return verdict;
}

struct KillTiming {
  const char* name;
  int savesFirst;    // reports to wait for before the kill
  int delayMicros;   // then this long, so the kill lands at different points of a save
  int savesPerScene = 0;
};

void PrintTo(const KillTiming& timing, std::ostream* out) { *out << timing.name; }

class PrefsKillTest : public ::testing::TestWithParam<KillTiming> {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::SetListener([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetEchoToStderr(true);
  }

  std::vector<std::string> errors_;
};

TEST_P(PrefsKillTest, SaveLoopKilledMidwayLeavesAWholeSave) {
  const TempDir dir;
  const fs::path path = dir.path() / "prefs.sqlite";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    SaveForever(path, fds[1], GetParam().savesPerScene);
  }
  ::close(fds[1]);

  int lastReported = 0;
  while (lastReported < GetParam().savesFirst) {
    const std::optional<int> report = NextReport(fds[0]);
    if (!report) break;
    lastReported = *report;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(GetParam().delayMicros));
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the save loop stopped on its own, status " << status;
  // Reports written before the kill are still in the pipe.
  while (const std::optional<int> report = NextReport(fds[0])) lastReported = *report;
  ::close(fds[0]);
  ASSERT_GE(lastReported, GetParam().savesFirst);

  EXPECT_EQ(IntegrityCheck(path), "ok");
  const auto store = PrefsStore::Open(path);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  const int n = store->GetInt(Key(0));
  // The save after the last report may have committed before the kill landed.
  EXPECT_TRUE(n == lastReported || n == lastReported + 1) << "read " << n << ", last reported " << lastReported;
  EXPECT_EQ(store->GetFloat(Key(1)), static_cast<float>(n));
  EXPECT_EQ(store->GetString(Key(2)), std::to_string(n));
  EXPECT_EQ(store->GetInt(Key(3)), n);
  EXPECT_EQ(store->GetInt(Key(4)), n);
  EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(kKeys));
}

const KillTiming kTimings[] = {
    {"AfterTheFirstSave", 1, 0},
    {"EarlyOn", 10, 130},
    {"MidLoop", 200, 37},
    {"LongRun", 1500, 510},
    {"LongRunOffBeat", 3000, 1013},
    {"WhileFolding", 400, 90, 20},
    {"RightAfterAFold", 1000, 0, 50},
};

INSTANTIATE_TEST_SUITE_P(Timings, PrefsKillTest, ::testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
