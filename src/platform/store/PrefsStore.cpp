#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "common/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStoreWorker.h"
#include "platform/store/WebStorage.h"

namespace fs = std::filesystem;

namespace {

using ValueMap = std::map<std::string, PrefValue, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;
using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The value column has no declared type, so SQLite keeps each value in the
// storage class it was bound with: an int stays INTEGER and a float's double
// stays an 8-byte REAL, which is what makes floats read back bit for bit.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr std::array<const char*, 3> kColumns = {"key", "type", "value"};
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";
// Every file SQLite may keep beside a database; a kept-aside store takes them along.
constexpr std::array<const char*, 3> kSideFiles = {"-wal", "-shm", "-journal"};
// Long enough to ride out another copy of the game finishing a save, short
// enough that a stuck one does not freeze this one.
constexpr int kBusyTimeoutMs = 1000;

std::string Quoted(const fs::path& path) { return '"' + path.string() + '"'; }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

struct OpenFailure {
  std::string reason;
  // True when the file's contents are at fault, so moving it aside helps; false
  // for trouble around it (locked, I/O error, out of memory) that a fresh file
  // would not cure, where the file must be left alone.
  bool fileIsBad = false;
  // The disk would not give room (or failed) for what reading needs beside the file.
  bool ioError = false;
};

bool IsFileFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

OpenFailure SqliteFailure(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  return {db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), IsFileFault(rc),
          primary == SQLITE_IOERR || primary == SQLITE_FULL};
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty key or value is still text.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  return Statement(statement, &sqlite3_finalize);
}

// Reads one row of the prefs table, or says what is wrong with it.
std::optional<std::string> ReadRow(sqlite3_stmt* rows, ValueMap& values) {
  if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) return "a key that is not text";
  std::string key(ColumnText(rows, 0));
  const std::string_view type = ColumnText(rows, 1);
  const int storage = sqlite3_column_type(rows, 2);
  const auto wrong = [&] { return "key \"" + key + "\" holds a value that is not a valid " + std::string(type); };
  if (type == kInt) {
    const sqlite3_int64 value = sqlite3_column_int64(rows, 2);
    if (storage != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
      return wrong();
    }
    values.emplace(std::move(key), static_cast<int>(value));
  } else if (type == kFloat) {
    // SQLite stores a NaN as NULL. A value that is not a finite float means
    // nothing the game could have saved: a NaN best time would beat no later time.
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return wrong();
    const double value = sqlite3_column_double(rows, 2);
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
      return wrong();
    }
    values.emplace(std::move(key), static_cast<float>(value));
  } else if (type == kString) {
    if (storage != SQLITE_TEXT) return wrong();
    values.emplace(std::move(key), std::string(ColumnText(rows, 2)));
  } else {
    return "key \"" + key + "\" has unknown type \"" + std::string(type) + "\"";
  }
  return std::nullopt;
}

// Checks an existing file without writing to it (a read-only connection cannot
// roll back a journal or checkpoint a log), so a bad file keeps its bytes. A row
// that holds no valid value is left out of `values` and its key put in
// `badKeys` (one log line each): one bad key must not cost the player the rest.
//
//
// `immutable` reads the file alone, without the shared-memory file a write-ahead
// log needs beside it: on a full disk that file cannot be made, and the store
// must still be read. Only exact while the log holds nothing (the game folds it
// back at every scene change and on closing).
std::optional<OpenFailure> ReadStore(const fs::path& path, ValueMap& values, KeySet& badKeys, bool immutable) {
  sqlite3* raw = nullptr;
  int opened = SQLITE_OK;
  if (immutable) {
    char* uri = sqlite3_mprintf("file:%s?immutable=1", path.c_str());
    opened = sqlite3_open_v2(uri, &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_free(uri);
  } else {
    opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  }
  const Connection db(raw, &sqlite3_close_v2);
  if (opened != SQLITE_OK) return SqliteFailure(db.get(), opened);

  const Statement integrity = Prepare(db.get(), "PRAGMA integrity_check");
  if (!integrity) return SqliteFailure(db.get(), sqlite3_errcode(db.get()));
  int rc = sqlite3_step(integrity.get());
  if (rc != SQLITE_ROW) return SqliteFailure(db.get(), rc);
  if (std::string verdict(ColumnText(integrity.get(), 0)); verdict != "ok") {
    // SQLite lists every problem it finds, several lines to a row; the first
    // says enough, and the log wants one line.
    constexpr std::string_view kHeader = "*** in database main ***\n";
    if (verdict.starts_with(kHeader)) verdict.erase(0, kHeader.size());
    return OpenFailure{"integrity check failed: " + verdict.substr(0, verdict.find('\n')), true};
  }

  const Statement schema = Prepare(
      db.get(), "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  if (!schema) return SqliteFailure(db.get(), sqlite3_errcode(db.get()));
  bool hasTable = false;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    const std::string_view type = ColumnText(schema.get(), 0);
    const std::string_view name = ColumnText(schema.get(), 1);
    if (type != "table" || name != "prefs") {
      return OpenFailure{"unexpected " + std::string(type) + " \"" + std::string(name) + "\"", true};
    }
    hasTable = true;
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db.get(), rc);
  if (!hasTable) return std::nullopt;  // an empty database: the store starts in it

  const Statement columns = Prepare(db.get(), "PRAGMA table_info(prefs)");
  if (!columns) return SqliteFailure(db.get(), sqlite3_errcode(db.get()));
  std::size_t count = 0;
  bool shapeOk = true;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const std::string_view name = ColumnText(columns.get(), 1);
    const bool isKey = sqlite3_column_int(columns.get(), 5) == 1;
    if (count >= kColumns.size() || name != kColumns[count] || isKey != (count == 0)) shapeOk = false;
    ++count;
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db.get(), rc);
  if (!shapeOk || count != kColumns.size()) {
    return OpenFailure{"table \"prefs\" does not have the columns (key PRIMARY KEY, type, value)", true};
  }

  const Statement rows = Prepare(db.get(), "SELECT key, type, value FROM prefs");
  if (!rows) return SqliteFailure(db.get(), sqlite3_errcode(db.get()));
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
      // Without a text key the row cannot even be named, let alone reset.
      return OpenFailure{"a key that is not text", true};
    }
    if (auto problem = ReadRow(rows.get(), values)) {
      Log::Error("preference store " + Quoted(path) + ": " + *problem + "; that key is reset, the rest is kept");
      badKeys.emplace(ColumnText(rows.get(), 0));
    }
  }
  if (rc != SQLITE_DONE) return SqliteFailure(db.get(), rc);
  return std::nullopt;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  // symlink_status: a dangling link still occupies the name.
  return fs::exists(fs::symlink_status(path, ignored));
}

// Renames without ever replacing: returns 0 or an errno value (EEXIST if taken).
int MoveNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has one writer, this page: look, then move.
  if (Exists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A filesystem without RENAME_NOREPLACE: a hard link also refuses to replace.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
#endif
}

// Moves a bad store and its side files to the first "<path>.corrupt-N" whose
// names are all free, so earlier kept copies (and anything else) survive.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    const fs::path kept = WithSuffix(path, ".corrupt-" + std::to_string(n));
    bool taken = Exists(kept);
    for (const char* side : kSideFiles) taken = taken || Exists(WithSuffix(kept, side));
    if (taken) continue;
    const int rc = MoveNoReplace(path, kept);
    if (rc == EEXIST) continue;  // someone took the name since we looked
    if (rc != 0) {
      error = std::strerror(rc);
      return std::nullopt;
    }
    for (const char* side : kSideFiles) {
      if (!Exists(WithSuffix(path, side))) continue;
      // Left behind, a log would be replayed into the new, empty store.
      if (const int sideRc = MoveNoReplace(WithSuffix(path, side), WithSuffix(kept, side)); sideRc != 0) {
        error = "moved the file to " + Quoted(kept) + " but not its " + side + " file: " + std::strerror(sideRc);
        return std::nullopt;
      }
    }
    return kept;
  }
  error = "no free name to keep it under";
  return std::nullopt;
}

std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::string MemoryOnlyNote() { return "keeping preferences in memory for this session"; }

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  // Bit comparison: 0.0f == -0.0f, yet a save must still record the sign.
  if (const auto* fa = std::get_if<float>(&a)) {
    return FloatBits(*fa) == FloatBits(std::get<float>(b));
  }
  return a == b;
}

template <typename T>
const T* Find(const ValueMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

struct PrefsStore::Database {
  Connection db{nullptr, &sqlite3_close_v2};
  // Declared after db so they are finalized before it closes.
  Statement begin{nullptr, &sqlite3_finalize};
  Statement commit{nullptr, &sqlite3_finalize};
  Statement rollback{nullptr, &sqlite3_finalize};
  Statement upsert{nullptr, &sqlite3_finalize};
  Statement erase{nullptr, &sqlite3_finalize};
  Statement clear{nullptr, &sqlite3_finalize};
  // Syncs and checkpoints off the frame; declared last so it stops before the
  // connection closes. None when the file could not switch to the log.
  std::unique_ptr<PrefsStoreWorker> worker;

  static std::unique_ptr<Database> Open(const fs::path& path, std::string& error);
  // Steps a statement that returns no rows and readies it for the next use.
  static int Run(sqlite3_stmt* statement);
};

std::unique_ptr<PrefsStore::Database> PrefsStore::Database::Open(const fs::path& path, std::string& error) {
  auto database = std::make_unique<Database>();
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  database->db.reset(raw);
  sqlite3* db = database->db.get();
  if (opened != SQLITE_OK) {
    error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  const Statement mode = Prepare(db, "PRAGMA journal_mode=WAL");
  if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  const bool logged = ColumnText(mode.get(), 0) == "wal";
  // A page without threads could never start the worker: there the connection
  // syncs as a checkpoint goes, in Checkpoint() itself.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const bool background = false;
#else
  const bool background = logged;
#endif
  if (!logged) {
    Log::Warning("preference store " + Quoted(path) + ": write-ahead log unavailable, using journal mode \"" +
                 std::string(ColumnText(mode.get(), 0)) + "\"");
  }
  // With the log, this connection never syncs: a commit is whole once its pages
  // reach the operating system, which survives the game being killed, and the
  // worker makes it durable on the disk soon after, in commit order (the log is
  // read back only up to its first torn frame). Even NORMAL would sync the log's
  // header in the first save after each checkpoint, inside a frame. Without the
  // log (or the worker), NORMAL keeps the rollback journal safe.
  if (sqlite3_exec(db, background ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  // A checkpoint takes milliseconds; left automatic it would land inside some
  // frame's Save(). Checkpoint() hands it to the worker.
  sqlite3_wal_autocheckpoint(db, 0);

  database->begin = Prepare(db, "BEGIN IMMEDIATE");
  database->commit = Prepare(db, "COMMIT");
  database->rollback = Prepare(db, "ROLLBACK");
  database->upsert = Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  database->erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
  database->clear = Prepare(db, "DELETE FROM prefs");
  if (!database->begin || !database->commit || !database->rollback || !database->upsert || !database->erase ||
      !database->clear) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  if (background) database->worker = std::make_unique<PrefsStoreWorker>(path);
  return database;
}

int PrefsStore::Database::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

PrefsStore::PrefsStore(fs::path path, std::unique_ptr<Database> database, ValueMap values)
    : path_(std::move(path)), database_(std::move(database)), values_(std::move(values)) {}

PrefsStore::~PrefsStore() {
  if (PlayerPrefs::Installed() == this) PlayerPrefs::Use(nullptr);
  if (saveFailing_ || (!database_ && !path_.empty())) CheckpointNow();  // one last try at a failed save
  if (!database_) return;
  // The game is closing: fold the log back here, syncing as a checkpoint should.
  database_->worker.reset();
  ReportBackgroundErrors();
  sqlite3* db = database_->db.get();
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // TRUNCATE leaves no log file behind to be replayed or to grow.
  if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("preference store " + Quoted(path_) + ": checkpoint failed (" + sqlite3_errmsg(db) + ")");
  }
}

bool PrefsStore::ReportBackgroundErrors() {
  if (!database_ || !database_->worker) return true;
  const std::vector<std::string> errors = database_->worker->TakeErrors();
  for (const std::string& line : errors) Log::Error(line);
  return errors.empty();
}

void PrefsStore::WaitForDisk() {
  if (!database_ || !database_->worker) return;
  database_->worker->WaitIdle();
  ReportBackgroundErrors();
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore({}, nullptr, {}));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& path) {
  const std::string where = "preference store " + Quoted(path);
  if (path.empty()) {
    Log::Error("preference store: no file to keep it in; " + MemoryOnlyNote());
    return OpenInMemory();
  }

  ValueMap values;
  KeySet badKeys;
  bool existed = false;
  std::error_code statusError;
  const fs::file_status status = fs::status(path, statusError);
  if (fs::exists(status)) {
    existed = true;
    if (!fs::is_regular_file(status)) {
      Log::Error(where + " is not a regular file; left it alone and " + MemoryOnlyNote());
      return OpenInMemory();
    }
    std::optional<OpenFailure> failure = ReadStore(path, values, badKeys, false);
    std::error_code sizeError;
    const auto logSize = fs::file_size(WithSuffix(path, "-wal"), sizeError);
    if (failure && failure->ioError && (sizeError || logSize == 0)) {
      values.clear();
      badKeys.clear();
      failure = ReadStore(path, values, badKeys, true);
    }
    if (failure) {
      if (!failure->fileIsBad) {
        Log::Error(where + " cannot be read (" + failure->reason + "); left it alone and " + MemoryOnlyNote());
        return OpenInMemory();
      }
      const std::string problem = where + " is not a valid store (" + failure->reason + ")";
      std::string error;
      const std::optional<fs::path> kept = MoveAside(path, error);
      if (!kept) {
        Log::Error(problem + "; could not move it aside (" + error + "), " + MemoryOnlyNote());
        return OpenInMemory();
      }
      auto database = Database::Open(path, error);
      if (!database) {
        Log::Error(problem + "; kept it as " + Quoted(*kept) + " but could not start a new store (" + error +
                   "), " + MemoryOnlyNote());
        return OpenInMemory();
      }
      Log::Error(problem + "; kept it as " + Quoted(*kept) + " and started an empty store");
      return std::unique_ptr<PrefsStore>(new PrefsStore(path, std::move(database), {}));
    }
  }

  std::string error;
  auto database = Database::Open(path, error);
  if (!database) {
    if (!existed) {
      Log::Error(where + " cannot be opened (" + error + "); " + MemoryOnlyNote());
      return OpenInMemory();
    }
    // The file reads but cannot take writes (a full disk, a read-only mount): the
    // player keeps everything it holds, and the game tries the file again at the
    // next scene.
    Log::Error(where + " cannot take writes (" + error +
               "); playing on with what it holds, keeping changes in memory and trying again at the next scene");
    auto store = std::unique_ptr<PrefsStore>(new PrefsStore(path, nullptr, std::move(values)));
    store->dirty_ = std::move(badKeys);
    return store;
  }
  auto store = std::unique_ptr<PrefsStore>(new PrefsStore(path, std::move(database), std::move(values)));
  // The next save deletes the rows that held nothing valid.
  store->dirty_ = std::move(badKeys);
  return store;
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::ReportType(std::string_view key, const PrefValue& value, const char* wanted) const {
  if (!reported_.emplace(key).second) return;
  std::string held;
  if (const int* i = std::get_if<int>(&value)) held = "the int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) held = "the float " + std::to_string(*f);
  if (std::holds_alternative<std::string>(value)) held = "a text";
  Log::Warning("preference store: \"" + std::string(key) + "\" holds " + held + ", which is not " + wanted +
               "; read as absent");
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  // A float that is a whole number within int's range means that int exactly.
  if (const float* value = std::get_if<float>(&it->second)) {
    const double whole = static_cast<double>(*value);
    if (std::trunc(whole) == whole && whole >= static_cast<double>(std::numeric_limits<int>::min()) &&
        whole <= static_cast<double>(std::numeric_limits<int>::max())) {
      return static_cast<int>(whole);
    }
  }
  ReportType(key, it->second, "an int");
  return fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  // An int that a float holds exactly (every one up to 2^24, many beyond).
  if (const int* value = std::get_if<int>(&it->second)) {
    const auto asFloat = static_cast<float>(*value);
    if (static_cast<double>(asFloat) == static_cast<double>(*value)) return asFloat;
  }
  ReportType(key, it->second, "a float");
  return fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  ReportType(key, it->second, "a text");
  return std::string(fallback);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    // Kept, it would read back as a value no comparison can beat or reach.
    Log::Warning("preference store: \"" + std::string(key) + "\" would hold a value that is not a finite number; "
                 "the key is removed instead");
    DeleteKey(key);
    return;
  }
  Set(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefsStore::Set(std::string_view key, PrefValue value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (SameValue(it->second, value)) {
    return;  // the game may set a value every frame; unchanged, it costs the save nothing
  } else {
    it->second = std::move(value);
  }
  reported_.erase(std::string(key));
  if (!path_.empty()) dirty_.emplace(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!path_.empty()) dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  reported_.clear();
  if (path_.empty()) return;
  dirty_.clear();
  clearPending_ = true;
}

template <typename Call>
bool PrefsStore::Timed(std::string_view name, Call call) {
  if (!callTimer_) return call();
#ifdef RUSAGE_THREAD
  rusage before{};
  ::getrusage(RUSAGE_THREAD, &before);
#endif
  const auto start = std::chrono::steady_clock::now();
  const bool result = call();
  CallCost cost;
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
#ifdef RUSAGE_THREAD
  rusage after{};
  ::getrusage(RUSAGE_THREAD, &after);
  cost.waits = after.ru_nvcsw - before.ru_nvcsw;
  cost.preemptions = after.ru_nivcsw - before.ru_nivcsw;
#endif
  callTimer_(name, cost);
  return result;
}

bool PrefsStore::Save() {
  return Timed("Save", [this] { return SaveNow(); });
}

bool PrefsStore::Checkpoint() {
  return Timed("Checkpoint", [this] { return CheckpointNow(); });
}

bool PrefsStore::SaveNow() {
  if (path_.empty()) return true;  // memory only: nothing to write
  if (!database_) {
    // The file could not take writes: tried again once a scene.
    if (!retryDue_) return false;
    retryDue_ = false;
    std::string error;
    database_ = Database::Open(path_, error);
    if (!database_) {
      Log::Error("preference store " + Quoted(path_) + " still cannot take writes (" + error +
                 "); the changes stay in memory until the next scene");
      return false;
    }
    // The file holds what it held at the start: write the whole store over it.
    clearPending_ = true;
    dirty_.clear();
    for (const auto& [key, value] : values_) dirty_.insert(key);
  }
  if (dirty_.empty() && !clearPending_) return true;
  // After a failed save the game keeps saving every few frames; one try (and one
  // log line) per scene is enough until the disk has room again.
  if (saveFailing_) return false;
  sqlite3* db = database_->db.get();
  const auto fail = [&] {
    const std::string reason = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) Database::Run(database_->rollback.get());
    Log::Error("preference store " + Quoted(path_) + ": save failed (" + reason +
               "); the changes are kept in memory and saved again at the next scene");
    saveFailing_ = true;
    return false;
  };

  if (Database::Run(database_->begin.get()) != SQLITE_DONE) return fail();
  if (clearPending_ && Database::Run(database_->clear.get()) != SQLITE_DONE) return fail();
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
      sqlite3_stmt* erase = database_->erase.get();
      BindText(erase, 1, key);
      if (Database::Run(erase) != SQLITE_DONE) return fail();
      continue;
    }
    sqlite3_stmt* upsert = database_->upsert.get();
    BindText(upsert, 1, key);
    if (const auto* i = std::get_if<int>(&it->second)) {
      BindText(upsert, 2, kInt);
      sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&it->second)) {
      BindText(upsert, 2, kFloat);
      sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
      BindText(upsert, 2, kString);
      BindText(upsert, 3, std::get<std::string>(it->second));
    }
    if (Database::Run(upsert) != SQLITE_DONE) return fail();
  }
  if (Database::Run(database_->commit.get()) != SQLITE_DONE) return fail();
  dirty_.clear();
  clearPending_ = false;
  WebStorage::PersistSoon();  // a browser keeps the file in its own storage
  if (database_->worker) database_->worker->RequestSync();
  ReportBackgroundErrors();  // logged; the save itself is done either way
  return true;
}

bool PrefsStore::CheckpointNow() {
  if (saveFailing_ || (!database_ && !path_.empty())) {
    saveFailing_ = false;
    retryDue_ = true;
    SaveNow();
  }
  if (!database_) return path_.empty();
  if (database_->worker) {
    const bool clean = ReportBackgroundErrors();
    database_->worker->RequestCheckpoint();
    return clean;
  }
  sqlite3* db = database_->db.get();
  // TRUNCATE also shrinks the log file back to nothing, so it cannot grow
  // without bound over a long session.
  const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("preference store " + Quoted(path_) + ": checkpoint failed (" + sqlite3_errmsg(db) + ")");
    return false;
  }
  return true;
}

std::vector<PrefEntry> PrefsStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}
