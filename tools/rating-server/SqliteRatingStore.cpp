/*
 * Keeps the players in SQLite by running prepared SQL on one connection. The constructor opens the
 * file, migrates the schema and only then prepares the statements, since they name tables the
 * migration creates. Later calls lock the mutex, bind, step and copy the results out before the
 * statement is reset. Triggers in the schema keep the rating buckets in step with the players, and
 * the place query relies on those counts. The table version joins a local counter with SQLite's
 * own sign of foreign commits.
 */
#include "SqliteRatingStore.h"

#include <sqlite3.h>

#include <iterator>
#include <stdexcept>

namespace {

// Resets a statement when the scope ends, whatever path the call takes.
class StatementScope final {
 public:
  explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementScope() {
    // A query stopped at its first row keeps its read transaction open until this reset. Callers
    // declare the scope after the lock, so it runs while the mutex is still held.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // Parameter indexes start at 1, unlike result columns. SQLITE_TRANSIENT makes SQLite copy the
  // text, so the string need not outlive the call.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  // The byte count is asked for after the text, because fetching the text may convert the value.
  // SQL NULL becomes an empty string.
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

}  // namespace

SqliteRatingStore::SqliteRatingStore(const std::string& path) {
  // NOMUTEX turns off SQLite's own locking of the connection, so mutex_ is what keeps threads
  // apart.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message and must be closed; the
    // message is copied first.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
  Migrate();
  insert_ = Prepare("INSERT OR IGNORE INTO players (name, country, rating, key_hash) VALUES (?1, ?2, 0, ?3)");
  find_ = Prepare("SELECT name, country, rating, key_hash, id FROM players WHERE name = ?1");
  // The row is updated even when the rating stays the same, so the change count tells whether the
  // player exists, not whether the rating rose.
  raise_ = Prepare("UPDATE players SET rating = max(rating, ?2) WHERE name = ?1");
  top_ = Prepare("SELECT name, country, rating, id FROM players ORDER BY rating DESC, id ASC LIMIT ?1");
  count_ = Prepare("SELECT count(*) FROM players");
  // The higher buckets' counts, then two range scans of players_by_rating in the
  // player's own bucket: never the whole table.
  place_ = Prepare(
      "SELECT (SELECT coalesce(sum(players), 0) FROM rating_buckets WHERE bucket > me.rating / 100)"
      " + (SELECT count(*) FROM players WHERE rating > me.rating AND rating < (me.rating / 100 + 1) * 100)"
      " + (SELECT count(*) FROM players WHERE rating = me.rating AND id <= me.id)"
      " FROM players AS me WHERE name = ?1");
  dataVersion_ = Prepare("PRAGMA data_version");
}

void SqliteRatingStore::Migrate() {
  // Each step brings the file from version i to i + 1. The first adopts files of
  // servers that kept no version (their table and index are the same).
  static const char* const kSteps[] = {
      "CREATE TABLE IF NOT EXISTS players ("
      " id INTEGER PRIMARY KEY,"
      " name TEXT NOT NULL UNIQUE,"
      " country INTEGER NOT NULL,"
      " rating INTEGER NOT NULL DEFAULT 0,"
      " key_hash TEXT NOT NULL DEFAULT '');"
      "CREATE INDEX IF NOT EXISTS players_by_rating ON players (rating DESC, id ASC);",
      // How many players each 100 points of rating hold, kept by triggers, so a
      // place is a sum over a few hundred rows plus the player's own bucket.
      // (The shard column matches the PostgreSQL schema; one writer needs one.)
      "CREATE TABLE rating_buckets ("
      " bucket INTEGER NOT NULL, shard INTEGER NOT NULL, players INTEGER NOT NULL,"
      " PRIMARY KEY (bucket, shard));"
      "INSERT INTO rating_buckets SELECT rating / 100, 0, count(*) FROM players GROUP BY rating / 100;"
      "CREATE TRIGGER players_bucket_insert AFTER INSERT ON players BEGIN"
      " INSERT INTO rating_buckets VALUES (NEW.rating / 100, 0, 1)"
      "  ON CONFLICT (bucket, shard) DO UPDATE SET players = players + 1;"
      " END;"
      "CREATE TRIGGER players_bucket_update AFTER UPDATE OF rating ON players"
      " WHEN NEW.rating / 100 <> OLD.rating / 100 BEGIN"
      " UPDATE rating_buckets SET players = players - 1 WHERE bucket = OLD.rating / 100 AND shard = 0;"
      " INSERT INTO rating_buckets VALUES (NEW.rating / 100, 0, 1)"
      "  ON CONFLICT (bucket, shard) DO UPDATE SET players = players + 1;"
      " END;"
      "CREATE TRIGGER players_bucket_delete AFTER DELETE ON players BEGIN"
      " UPDATE rating_buckets SET players = players - 1 WHERE bucket = OLD.rating / 100 AND shard = 0;"
      " END;",
  };
  static_assert(std::size(kSteps) == kSchemaVersion);
  // BEGIN IMMEDIATE takes the write lock first, so two servers opening one new
  // file migrate it once.
  Execute("BEGIN IMMEDIATE");
  try {
    // Read inside the transaction, so a server that waited for the lock sees the version the other
    // one wrote. A new file reads 0.
    sqlite3_stmt* read = Prepare("PRAGMA user_version");
    const std::int64_t version = QueryInt(read);
    sqlite3_finalize(read);
    if (version > kSchemaVersion) {
      throw std::runtime_error("the database has schema version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    // A new file runs both steps; a file at version 1 runs only kSteps[1].
    for (std::int64_t step = version; step < kSchemaVersion; ++step) Execute(kSteps[step]);
    if (version != kSchemaVersion) Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    Execute("COMMIT");
  } catch (...) {
    // Called directly because Execute could throw here and hide the first error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Takes no lock itself: mutex_ is not recursive and the public callers already hold it. A result
// without a row counts as an error.
std::int64_t SqliteRatingStore::QueryInt(sqlite3_stmt* statement) {
  StatementScope scope(statement);
  if (sqlite3_step(statement) != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
  return sqlite3_column_int64(statement, 0);
}

SqliteRatingStore::~SqliteRatingStore() {
  // SQLite refuses to close a connection that still has statements; finalizing a null one does
  // nothing.
  for (sqlite3_stmt* statement : {insert_, find_, raise_, top_, count_, place_, dataVersion_}) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(db_);
}

void SqliteRatingStore::Execute(const char* sql) {
  char* error = nullptr;
  // Runs every statement in the text, which the migration steps need; Prepare compiles only the
  // first.
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(why);
  }
}

sqlite3_stmt* SqliteRatingStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db_));
  }
  return statement;
}

bool SqliteRatingStore::Create(const std::string& name, int country, const std::string& keyHash) {
  std::lock_guard lock(mutex_);
  StatementScope scope(insert_);
  BindText(insert_, 1, name);
  sqlite3_bind_int(insert_, 2, country);
  BindText(insert_, 3, keyHash);
  if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  // An ignored duplicate name counts 0. Rows written by the bucket trigger are not counted, so a
  // new player gives exactly 1.
  return sqlite3_changes(db_) == 1;
}

std::optional<StoredPlayer> SqliteRatingStore::Find(const std::string& name) {
  std::lock_guard lock(mutex_);
  StatementScope scope(find_);
  BindText(find_, 1, name);
  const int step = sqlite3_step(find_);
  // Names are unique, so one step decides: a row or nothing.
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
  return StoredPlayer{ColumnText(find_, 0), sqlite3_column_int(find_, 1), sqlite3_column_int64(find_, 2),
                      ColumnText(find_, 3), sqlite3_column_int64(find_, 4)};
}

bool SqliteRatingStore::RaiseRating(const std::string& name, std::int64_t rating) {
  std::lock_guard lock(mutex_);
  StatementScope scope(raise_);
  BindText(raise_, 1, name);
  sqlite3_bind_int64(raise_, 2, rating);
  if (sqlite3_step(raise_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return sqlite3_changes(db_) == 1;
}

std::vector<StoredPlayer> SqliteRatingStore::Top(int limit) {
  std::lock_guard lock(mutex_);
  StatementScope scope(top_);
  sqlite3_bind_int(top_, 1, limit);
  std::vector<StoredPlayer> players;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(top_)) == SQLITE_ROW) {
    // The key hash is not selected and stays empty here, so an empty one from Top does not mean a
    // player without a key; Find gives the real one.
    players.push_back({ColumnText(top_, 0), sqlite3_column_int(top_, 1), sqlite3_column_int64(top_, 2), {},
                       sqlite3_column_int64(top_, 3)});
  }
  // The loop also ends on an error, and a partly read table must not pass as a whole one.
  if (step != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return players;
}

std::int64_t SqliteRatingStore::PlayerCount() {
  std::lock_guard lock(mutex_);
  return QueryInt(count_);
}

std::int64_t SqliteRatingStore::Place(const std::string& name) {
  std::lock_guard lock(mutex_);
  StatementScope scope(place_);
  BindText(place_, 1, name);
  const int step = sqlite3_step(place_);
  // No row means an unknown name. A known player counts itself, so its place is at least 1.
  if (step == SQLITE_DONE) return 0;
  if (step != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
  return sqlite3_column_int64(place_, 0);
}

std::int64_t SqliteRatingStore::TableVersion() {
  std::lock_guard lock(mutex_);
  const std::int64_t dataVersion = QueryInt(dataVersion_);
  // data_version only tells that something was committed elsewhere, so several foreign commits
  // between two calls move the version by one, whether or not they touched the best rows.
  if (dataVersion != lastDataVersion_) {
    lastDataVersion_ = dataVersion;
    ++version_;
  }
  return version_;
}

void SqliteRatingStore::MarkTableChanged() {
  std::lock_guard lock(mutex_);
  // This connection's own commits leave data_version unchanged for itself, so they must be counted
  // here.
  ++version_;
}

void SqliteRatingStore::CreateMany(const std::vector<StoredPlayer>& players) {
  std::lock_guard lock(mutex_);
  Execute("BEGIN");
  // Unlike insert_, this takes the given rating. The given id is not used; SQLite assigns a new
  // one.
  sqlite3_stmt* insert = Prepare("INSERT OR IGNORE INTO players (name, country, rating, key_hash) VALUES (?1, ?2, ?3, ?4)");
  for (const auto& player : players) {
    BindText(insert, 1, player.name);
    sqlite3_bind_int(insert, 2, player.country);
    sqlite3_bind_int64(insert, 3, player.rating);
    BindText(insert, 4, player.keyHash);
    sqlite3_step(insert);
    // A stepped statement must be reset before it accepts the next player's values.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Execute("COMMIT");
  // One step covers the whole batch, and comes after the commit so that the new version never
  // precedes the rows.
  ++version_;
}
