#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "RatingStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The players in one SQLite file (WAL mode). The schema is versioned in the file's
// user_version and brought up to date when the store opens. One connection, guarded by a mutex:
// the server's threads take turns, which SQLite would make them do anyway for
// writes. Every statement is prepared once with bound parameters.
class SqliteRatingStore final : public RatingStore {
 public:
  // Opens or creates the file; throws std::runtime_error when it cannot.
  explicit SqliteRatingStore(const std::string& path);
  ~SqliteRatingStore() override;
  SqliteRatingStore(const SqliteRatingStore&) = delete;
  SqliteRatingStore& operator=(const SqliteRatingStore&) = delete;

  bool Create(const std::string& name, int country, const std::string& keyHash) override;
  std::optional<StoredPlayer> Find(const std::string& name) override;
  bool RaiseRating(const std::string& name, std::int64_t rating) override;
  std::vector<StoredPlayer> Top(int limit) override;
  std::int64_t PlayerCount() override;
  std::int64_t Place(const std::string& name) override;
  std::int64_t TableVersion() override;
  void MarkTableChanged() override;
  // In one transaction.
  void CreateMany(const std::vector<StoredPlayer>& players) override;

  // The schema version this server writes; a file of a later one is refused.
  static constexpr int kSchemaVersion = 2;

 private:
  void Execute(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  std::int64_t QueryInt(sqlite3_stmt* statement);
  void Migrate();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* raise_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* place_ = nullptr;
  sqlite3_stmt* dataVersion_ = nullptr;
  // Counts this connection's table changes and the commits of other connections
  // (which SQLite's data_version reveals), so the version moves on either.
  std::int64_t version_ = 0;
  std::int64_t lastDataVersion_ = -1;
};
