/*
 * Runs PrefsStore against real SQLite files in a temporary folder, then checks how the default
 * path is chosen and how the PlayerPrefs facade forwards to a store. Changes live in memory until
 * a save writes them, so durability is tested by destroying the store and opening another on the
 * same path, or by reading the file through raw SQLite. The shared fixture gathers error log
 * lines, which lets a test demand silence or an exact number of reports. Parameterised tests first
 * prepare a bad file, an unusable path or an environment, then open the store or resolve its path.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Log.h"
#include "support/TempDir.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StorePath.h"

namespace {

namespace fs = std::filesystem;

// Uses += because the / operator would start a new path component. "prefs.sqlite" plus "-wal"
// gives "prefs.sqlite-wal", the sibling name SQLite uses for its log.
fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// A file that cannot be opened reads as an empty string, so callers compare against non-empty
// contents to notice a missing file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Goes around the store, straight to the file, to see or shape what it holds.
void ExecRaw(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message is copied before it is freed, and the connection is closed before the final
  // assertion, since a failing ASSERT returns at once and would leave the database open.
  const std::string error = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Returns the first column of the first row, or -1 if opening, preparing or stepping fails. The
// callers expect zero or more, so -1 shows up as a mismatch.
long long QueryInt(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  long long result = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = sqlite3_column_int64(statement, 0);
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string(i).
std::string Numbered(std::string prefix, std::size_t i) { return prefix.append(std::to_string(i)); }

// The error_code overload does not throw. A missing file counts as 0 bytes, so a log that was
// deleted and one that was emptied look the same to the caller.
std::uintmax_t SizeOrZero(const fs::path& path) {
  std::error_code ignored;
  const std::uintmax_t size = fs::file_size(path, ignored);
  return ignored ? 0 : size;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The listener captures this fixture, so TearDown has to replace it before errors_ is
    // destroyed; otherwise a later log line would write into a dead object.
    Log::SetListener([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetEchoToStderr(true);
  }

  fs::path StoreFile() const { return dir_.path() / "prefs.sqlite"; }
  // Opens the same file on each call. Tests put the first store in an inner block so that its
  // destructor closes it before the next call reopens the file.
  std::unique_ptr<PrefsStore> OpenStore() { return PrefsStore::Open(StoreFile()); }

  TempDir dir_;
  std::vector<std::string> errors_;
};

TEST_F(PrefsStoreTest, AbsentKeyReadsAsTheDefaultAndAnotherTypeByItsMeaning) {
  const auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("missing", "none"), "none");

  // Exact meanings are kept: an int read as a float, a whole float read as an int.
  store->SetInt("laps", 3);
  EXPECT_EQ(store->GetFloat("laps"), 3.0f);
  store->SetFloat("money", 250.0f);
  EXPECT_EQ(store->GetInt("money"), 250);
  // Anything else reads as absent.
  EXPECT_EQ(store->GetString("laps", "none"), "none");
  store->SetFloat("half", 2.5f);
  EXPECT_EQ(store->GetInt("half", -1), -1);
  // A whole number, but above the largest int, 2147483647, so the default comes back instead of a
  // wrapped value.
  store->SetFloat("huge", 3e9f);
  EXPECT_EQ(store->GetInt("huge", -1), -1);
  store->SetInt("odd", 16777217);  // no float holds it
  EXPECT_EQ(store->GetFloat("odd", 1.5f), 1.5f);
  store->SetString("name", "dusk");
  EXPECT_EQ(store->GetInt("name", -1), -1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesTheValue) {
  {
    const auto store = OpenStore();
    store->SetInt("best", 5);
    // Puts the int on disk first, so the later string has to replace a stored row and not just a
    // value in memory.
    store->Save();
    store->SetString("best", "five");
    EXPECT_EQ(store->GetInt("best"), 0);
    EXPECT_EQ(store->GetString("best"), "five");
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  const std::vector<PrefEntry> entries = store->Entries();
  // A second entry here would mean the old int survived next to the new string.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].value, PrefValue(std::string("five")));
}

TEST_F(PrefsStoreTest, HasKeyFromFirstWriteUntilDelete) {
  {
    const auto store = OpenStore();
    store->SetInt("zero", 0);  // equal to the default, yet present
    store->SetString("empty", "");
    EXPECT_TRUE(store->HasKey("zero"));
    EXPECT_TRUE(store->HasKey("empty"));
    store->DeleteKey("never-set");  // harmless
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_TRUE(store->HasKey("empty"));
  store->DeleteKey("zero");
  EXPECT_FALSE(store->HasKey("zero"));
  EXPECT_EQ(store->GetInt("zero", 9), 9);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("empty"));
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PrefsStoreTest, EntriesAreSortedByKeyAndKeepTheirTypes) {
  const auto store = OpenStore();
  store->SetFloat("b", 0.5f);
  store->SetInt("aa", 2);
  store->SetString("C", "upper");
  store->SetInt("a", 1);
  const std::vector<PrefEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 4u);
  const std::vector<std::string> keys = {entries[0].key, entries[1].key, entries[2].key, entries[3].key};
  // Keys sort by byte value: 'C' (0x43) comes before 'a' (0x61), and "a" comes before the longer
  // "aa" that it begins.
  EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "aa", "b"}));
  EXPECT_EQ(entries[0].value, PrefValue(std::string("upper")));
  EXPECT_EQ(entries[1].value, PrefValue(1));
  EXPECT_EQ(entries[3].value, PrefValue(0.5f));
}

TEST_F(PrefsStoreTest, FloatsReadBackBitIdenticalAfterReopen) {
  const std::vector<float> floats = {
      0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.05f + 0.05f + 0.05f, 0.1f + 0.2f, 1.0f / 3.0f,
      -0.0f, 123456.789f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  {
    const auto store = OpenStore();
    for (std::size_t i = 0; i < floats.size(); ++i) store->SetFloat(Numbered("f", i), floats[i]);
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  EXPECT_TRUE(errors_.empty());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float read = store->GetFloat(Numbered("f", i), 42.0f);
    // Bits are compared because -0.0f == 0.0f would hide a lost sign. The default of 42.0f is not
    // in the list, so a missing key fails as well.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i]))
        << "case " << i << ": wrote " << floats[i] << ", read " << read;
  }
}

// A value no comparison can beat (NaN) or reach (infinity) is never kept: a NaN
// best time would block every later best time for good.
TEST_F(PrefsStoreTest, ANonFiniteFloatCountsAsAbsent) {
  const auto store = OpenStore();
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    // A good value goes in first, so the bad one must remove what was there; merely ignoring the
    // write would leave 30 behind.
    store->SetFloat("TimeRec0", 30.0f);
    store->SetFloat("TimeRec0", bad);
    EXPECT_FALSE(store->HasKey("TimeRec0"));
    EXPECT_EQ(store->GetFloat("TimeRec0", 7.0f), 7.0f);
  }
  ASSERT_TRUE(store->Save());
  EXPECT_FALSE(OpenStore()->HasKey("TimeRec0"));
}

TEST_F(PrefsStoreTest, IntsStringsAndOddKeysRoundTrip) {
  // The explicit length keeps all three bytes; built from the bare literal, the string would end
  // at the NUL and be just "a".
  const std::string withNul("a\0b", 3);
  const std::string injection = "x'); DROP TABLE prefs; --";
  const std::string longText(20000, 'z');
  {
    const auto store = OpenStore();
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetInt("", -1);
    store->SetString("unicode", "Sonnenuntergang \xE2\x9C\x93 \xC3\xA9t\xC3\xA9");
    store->SetString(withNul, withNul);
    store->SetString(injection, injection);
    store->SetString("long", longText);
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("", 0), -1);
  EXPECT_EQ(store->GetString("unicode"), "Sonnenuntergang \xE2\x9C\x93 \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(store->GetString(withNul), withNul);
  // If the key were cut at its NUL on the way to the file or back, it would turn up as "a".
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetString(injection), injection);
  EXPECT_EQ(store->GetString("long"), longText);
  EXPECT_EQ(store->Entries().size(), 7u);
}

// Destroying a store drops its unsaved changes. The first block ends with three unsaved edits,
// which the second block must not see; it makes the same edits, saves them, and the last store
// must see all three.
TEST_F(PrefsStoreTest, OnlySavedChangesSurviveReopen) {
  {
    const auto store = OpenStore();
    store->SetInt("kept", 1);
    store->SetInt("changed", 1);
    store->SetInt("removed", 1);
    ASSERT_TRUE(store->Save());
    store->SetInt("changed", 2);
    store->DeleteKey("removed");
    store->SetInt("added", 5);
  }
  {
    const auto store = OpenStore();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetInt("changed"), 1);
    EXPECT_TRUE(store->HasKey("removed"));
    EXPECT_FALSE(store->HasKey("added"));
    store->SetInt("changed", 2);
    store->DeleteKey("removed");
    store->SetInt("added", 5);
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  EXPECT_EQ(store->GetInt("kept"), 1);
  EXPECT_EQ(store->GetInt("changed"), 2);
  EXPECT_FALSE(store->HasKey("removed"));
  EXPECT_EQ(store->GetInt("added"), 5);
}

TEST_F(PrefsStoreTest, DeleteAllThenSaveEmptiesTheFile) {
  {
    const auto store = OpenStore();
    for (int i = 0; i < 50; ++i) store->SetInt(Numbered("key", i), i);
    ASSERT_TRUE(store->Save());
    store->DeleteAll();  // never saved
  }
  // The unsaved delete-all died with its store, so the 50 saved keys are still there.
  EXPECT_EQ(OpenStore()->Entries().size(), 50u);
  {
    const auto store = OpenStore();
    store->DeleteAll();
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(QueryInt(StoreFile(), "SELECT COUNT(*) FROM prefs"), 0);
  {
    // A key set after the delete-all but before the save must outlive it.
    const auto store = OpenStore();
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("before", 1);
    ASSERT_TRUE(store->Save());
    // The pending delete-all has to reach the file ahead of the pending set. Applied the other way
    // round, it would wipe "after" too; not applied at all, it would leave "before" as a second
    // entry.
    store->DeleteAll();
    store->SetInt("after", 2);
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 2);
}

// Guards against a save that skips values by comparing them. With ==, the file would keep +0.0 for
// "tilt"; and if the delete of "coins" were written but the equal value set after it skipped, the
// key would be lost.
TEST_F(PrefsStoreTest, ChangesThatLookUnchangedAreStillSaved) {
  {
    const auto store = OpenStore();
    store->SetFloat("tilt", 0.0f);
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
    store->SetFloat("tilt", -0.0f);  // equal to 0.0f under ==, different bits
    store->DeleteKey("coins");
    store->SetInt("coins", 1);  // back to the saved value after a delete
    ASSERT_TRUE(store->Save());
  }
  const auto store = OpenStore();
  EXPECT_TRUE(std::signbit(store->GetFloat("tilt", 1.0f)));
  EXPECT_EQ(store->GetInt("coins"), 1);
}

TEST_F(PrefsStoreTest, SavesStayInTheLogUntilCheckpoint) {
  const auto store = OpenStore();
  // More commits than SQLite's default automatic checkpoint (1000 pages) would allow.
  constexpr int kSaves = 1200;
  for (int i = 1; i <= kSaves; ++i) {
    store->SetInt("distance", i);
    ASSERT_TRUE(store->Save());
  }
  const fs::path wal = WithSuffix(StoreFile(), "-wal");
  const long long pageSize = QueryInt(StoreFile(), "PRAGMA page_size");
  // Each save commits at least one page to the log, so 1200 saves need at least 1200 pages, which
  // is 4915200 bytes at a page size of 4096. A checkpoint along the way would let the log restart
  // and stay smaller.
  EXPECT_GE(SizeOrZero(wal), static_cast<std::uintmax_t>(kSaves * pageSize));

  ASSERT_TRUE(store->Checkpoint());
  // Checkpoint can return before the fold has finished, so copying the main file without this wait
  // could catch it half updated.
  store->WaitForDisk();  // the fold runs off the frame
  // The main file alone now holds the last save.
  const fs::path copy = dir_.path() / "copy.sqlite";
  // The copy has a new name and no log beside it, so the query below can find the value only if it
  // reached the main file.
  fs::copy_file(StoreFile(), copy);
  EXPECT_EQ(QueryInt(copy, "SELECT value FROM prefs WHERE key = 'distance'"), kSaves);

  // The log starts over once folded: the next scene's saves reuse it, not grow it.
  const std::uintmax_t folded = SizeOrZero(wal);
  for (int i = 1; i <= 100; ++i) {
    store->SetInt("distance", kSaves + i);
    ASSERT_TRUE(store->Save());
  }
  // A hundred saves need far fewer pages than the 1200 before them, so they fit in the space the
  // log already has. Growth would mean that the old frames were not being reused.
  EXPECT_EQ(SizeOrZero(wal), folded);
}

TEST_F(PrefsStoreTest, ClosingCheckpointsTheLog) {
  {
    const auto store = OpenStore();
    store->SetInt("distance", 77);
    ASSERT_TRUE(store->Save());
  }
  // SQLite normally deletes the log when the last connection closes; SizeOrZero accepts that as
  // well as an empty one.
  EXPECT_EQ(SizeOrZero(WithSuffix(StoreFile(), "-wal")), 0u);
  const fs::path copy = dir_.path() / "copy.sqlite";
  fs::copy_file(StoreFile(), copy);
  EXPECT_EQ(QueryInt(copy, "SELECT value FROM prefs WHERE key = 'distance'"), 77);
}

TEST_F(PrefsStoreTest, FailedSaveKeepsChangesForTheNextSave) {
  const auto store = OpenStore();
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());
  store->SetInt("a", 2);
  store->SetInt("b", 3);

  // Another connection holding the write lock makes the save time out.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without having to change anything, and holds it
  // until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->Save());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(StoreFile().string()), std::string::npos) << errors_[0];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Later saves of the same scene wait quietly; the next scene's checkpoint saves.
  store->SetInt("c", 4);
  // The lock is already free here, yet the save still reports false and logs nothing new: after a
  // failure the store holds off until a checkpoint. The values stay readable from memory
  // meanwhile.
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(store->GetInt("a"), 2);
  ASSERT_TRUE(store->Checkpoint());
  // Queried before the next Save, so it is the checkpoint itself that must have written the
  // pending changes.
  EXPECT_EQ(QueryInt(StoreFile(), "SELECT value FROM prefs WHERE key = 'c'"), 4);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(QueryInt(StoreFile(), "SELECT value FROM prefs WHERE key = 'a'"), 2);
  EXPECT_EQ(QueryInt(StoreFile(), "SELECT value FROM prefs WHERE key = 'b'"), 3);
}

// ---- Files that are not a store --------------------------------------------

std::string Garbage(char seed) {
  // Repeatable junk, so a test can build it again to compare. The cast wraps each value to one
  // byte: seed 'g' (103) gives 103, 110, 117 and so on, and the pattern repeats after 256 bytes.
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(seed + i * 7);
  return bytes;
}

struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;  // part of what the error line must say was wrong
};

void MakeDamagedStore(const fs::path& path) {
  {
    // The inner block closes the store, which folds the log into the main file. Read earlier, the
    // main file could still lack the pages that are to be damaged.
    const auto store = PrefsStore::Open(path);
    for (int i = 0; i < 400; ++i) store->SetString(Numbered("key", i), std::string(100, 'v'));
    store->Save();
  }
  // Overwrite every page after the first with the same junk; the header stays valid.
  std::string bytes = ReadBytes(path);
  const std::size_t pageSize = 4096;
  // The 400 values of 100 characters take at least 40000 bytes, well over the 12288 required here,
  // so there are several pages after the first to overwrite.
  ASSERT_GT(bytes.size(), 3 * pageSize);
  // Starts at byte 4096 to leave the first page whole. There, 4096 % 251 is 80 (0x50), and 0x5A ^
  // 0x50 writes 0x0A.
  for (std::size_t i = pageSize; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x5A ^ (i % 251));
  WriteBytes(path, bytes);
}

// The cases come ever closer to a real store: not SQLite at all, a database with another table, a
// prefs table with other columns, the right columns with a bad key, and finally a real store with
// ruined pages. Each must be refused for its own reason.
const BadFileCase kBadFiles[] = {
    {"Garbage", [](const fs::path& path) { WriteBytes(path, Garbage('g')); }, "not a database"},
    {"ForeignSchema",
     [](const fs::path& path) {
       ExecRaw(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1)");
     },
     "\"scores\""},
    {"PrefsTableOfTheWrongShape",
     [](const fs::path& path) { ExecRaw(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"); }, "columns"},
    {"KeyThatIsNotText",
     [](const fs::path& path) {
       // SQLite's TEXT affinity does not convert blobs, so the x'00ff' key goes into the TEXT
       // column unchanged and has to be noticed when rows are read.
       ExecRaw(path,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
               "INSERT INTO prefs VALUES(x'00ff', 'int', 1)");
     },
     "not text"},
    {"DamagedPages", MakeDamagedStore, "integrity check failed"},
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class PrefsBadFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsBadFileTest, IsKeptAsideAndAnEmptyStoreStarts) {
  GetParam().make(StoreFile());
  // One of the makers opens a PrefsStore itself, so anything logged during setup is dropped before
  // errors are counted.
  errors_.clear();
  // Read before the store opens, because opening moves the bad file away and puts a new one in its
  // place.
  const std::string original = ReadBytes(StoreFile());
  {
    const auto store = OpenStore();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(StoreFile().string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(GetParam().reason), std::string::npos) << errors_[0];
    // The report must stay on one log line, even when the underlying message from SQLite spans
    // several.
    EXPECT_EQ(errors_[0].find('\n'), std::string::npos) << errors_[0];
    // Compares inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes.
    EXPECT_TRUE(ReadBytes(WithSuffix(StoreFile(), ".corrupt-1")) == original) << "the kept copy differs";
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), StoreFile());
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(OpenStore()->GetInt("fresh"), 1);
  // Still the single error from the first open: the replacement file opens without complaint.
  EXPECT_EQ(errors_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, KeptCopiesAreNeverOverwritten) {
  // Only the "-wal" name of number 3 is taken, yet the whole number must be passed over, since a
  // log moved along with a bad file would land on it. The three bad files therefore get numbers 1,
  // 2 and 4.
  const fs::path third = WithSuffix(StoreFile(), ".corrupt-3-wal");
  WriteBytes(third, "someone else's file");  // takes the -3 name
  const std::string names[] = {"first", "second", "fourth"};
  for (const std::string& name : names) {
    WriteBytes(StoreFile(), name + Garbage('a'));
    // The returned store is destroyed at the end of this statement, so the file is closed before
    // the next round overwrites it.
    OpenStore();
  }
  EXPECT_TRUE(ReadBytes(WithSuffix(StoreFile(), ".corrupt-1")) == "first" + Garbage('a'));
  EXPECT_TRUE(ReadBytes(WithSuffix(StoreFile(), ".corrupt-2")) == "second" + Garbage('a'));
  EXPECT_FALSE(fs::exists(WithSuffix(StoreFile(), ".corrupt-3")));
  EXPECT_EQ(ReadBytes(third), "someone else's file");
  EXPECT_TRUE(ReadBytes(WithSuffix(StoreFile(), ".corrupt-4")) == "fourth" + Garbage('a'));
  EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(PrefsStoreTest, LogFilesMoveAsideWithTheBadFile) {
  WriteBytes(StoreFile(), Garbage('w'));
  WriteBytes(WithSuffix(StoreFile(), "-wal"), "old log");
  WriteBytes(WithSuffix(StoreFile(), "-shm"), "old index");
  {
    const auto store = OpenStore();
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
  }
  // The number goes before "-wal", so the kept database and its log still have names that SQLite
  // would pair. Left under the old name, the log would sit beside the new store.
  EXPECT_EQ(ReadBytes(WithSuffix(StoreFile(), ".corrupt-1-wal")), "old log");
  // SQLite rebuilds a shared-memory index whenever it finds a log, so only its name is kept.
  EXPECT_TRUE(fs::exists(WithSuffix(StoreFile(), ".corrupt-1-shm")));
  EXPECT_EQ(OpenStore()->GetInt("fresh"), 1);
}

struct UnusablePathCase {
  const char* name;
  // Returns the store path to open, after setting up whatever makes it unusable.
  std::function<fs::path(const fs::path& dir)> make;
};

// In the first case the parent folder cannot be created because a file has its name. In the second
// the path itself is a folder, and the folder inside it makes any move or removal visible in the
// listing.
const UnusablePathCase kUnusablePaths[] = {
    {"FolderIsAFile",
     [](const fs::path& dir) {
       WriteBytes(dir / "blocker", "a file, not a folder");
       return dir / "blocker" / "prefs.sqlite";
     }},
    {"PathIsAFolder",
     [](const fs::path& dir) {
       fs::create_directories(dir / "prefs.sqlite" / "inside");
       return dir / "prefs.sqlite";
     }},
};

std::vector<fs::path> Listing(const fs::path& dir) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) paths.push_back(entry.path());
  // Directory iteration has no specified order, so two listings of an unchanged folder compare
  // reliably only once sorted.
  std::sort(paths.begin(), paths.end());
  return paths;
}

void PrintTo(const UnusablePathCase& c, std::ostream* out) { *out << c.name; }

class PrefsUnusablePathTest : public PrefsStoreTest, public ::testing::WithParamInterface<UnusablePathCase> {};

TEST_P(PrefsUnusablePathTest, FallsBackToMemoryAndTouchesNothing) {
  const fs::path path = GetParam().make(dir_.path());
  // Taken after the setup and before the open, so any difference at the end comes from the store.
  const std::vector<fs::path> before = Listing(dir_.path());
  const auto store = PrefsStore::Open(path);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(path.string()), std::string::npos) << errors_[0];
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("still", 4);
  EXPECT_EQ(store->GetInt("still"), 4);
  // Without a file, a save counts as successful, so callers need no special case for a store in
  // memory.
  EXPECT_TRUE(store->Save());

  EXPECT_EQ(Listing(dir_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefsUnusablePathTest, ::testing::ValuesIn(kUnusablePaths),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Where the store lives -------------------------------------------------

class EnvironmentGuard final {
 public:
  // Records the current values before the test changes them. An unset variable is kept as nullopt,
  // apart from one set to the empty string, and getenv's pointer is copied because later changes
  // may invalidate it.
  explicit EnvironmentGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      const char* value = std::getenv(name.c_str());
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Restoring in the destructor also covers tests that return early, as the no-path case below
  // does.
  ~EnvironmentGuard() {
    for (std::size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

  // nullopt removes the variable, while an empty string leaves it set but empty; the path cases
  // rely on the difference.
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

struct StorePathCase {
  const char* name;
  // A value starting with '@' is taken under the test's folder, any other as it is.
  std::optional<std::string> store, dataHome, home;
  std::string expected;  // empty: no path
  bool createsFolder;
};

// The cases fix the precedence: the store variable, then the data home, then the home folder. An
// empty store variable or data home counts as unset, and a relative data home is passed over in
// favour of home.
const StorePathCase kStorePaths[] = {
    {"StoreVariableWins", "/elsewhere/custom.sqlite", "@data", "@home", "/elsewhere/custom.sqlite", false},
    {"DataHome", "", "@data", "@home", "@data/sundown-run/prefs.sqlite", true},
    {"Home", std::nullopt, std::nullopt, "@home", "@home/.local/share/sundown-run/prefs.sqlite", true},
    {"EmptyDataHomeMeansUnset", std::nullopt, "", "@home", "@home/.local/share/sundown-run/prefs.sqlite", true},
    {"RelativeDataHomeIsIgnored", std::nullopt, "rel/data", "@home", "@home/.local/share/sundown-run/prefs.sqlite",
     true},
    {"NowhereToPutIt", std::nullopt, std::nullopt, std::nullopt, "", false},
};

void PrintTo(const StorePathCase& c, std::ostream* out) { *out << c.name; }

class PrefsStorePathTest : public ::testing::TestWithParam<StorePathCase> {};

TEST_P(PrefsStorePathTest, FollowsTheEnvironment) {
  const StorePathCase& c = GetParam();
  const TempDir dir;
  // Declared after dir, so it is destroyed first: the environment is restored before the temporary
  // folder goes.
  const EnvironmentGuard guard({"SUNDOWN_STORE", "XDG_DATA_HOME", "HOME"});
  const auto resolve = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
    // The empty check must come before front(), which is undefined on an empty string. With a test
    // folder of /tmp/t, "@data" becomes /tmp/t/data.
    if (!value || value->empty() || value->front() != '@') return value;
    return (dir.path() / value->substr(1)).string();
  };
  // All three variables are set or removed in every case, so nothing from the surrounding
  // environment can affect the result.
  EnvironmentGuard::Set("SUNDOWN_STORE", resolve(c.store));
  EnvironmentGuard::Set("XDG_DATA_HOME", resolve(c.dataHome));
  EnvironmentGuard::Set("HOME", resolve(c.home));

  const fs::path path = DefaultStorePath();
  if (c.expected.empty()) {
    EXPECT_TRUE(path.empty()) << path;
    return;
  }
  EXPECT_EQ(path.string(), resolve(c.expected));
  // Looking up the path also creates the parent folder when the path is derived from the data home
  // or home, but not when the store variable names the file directly.
  EXPECT_EQ(fs::is_directory(path.parent_path()), c.createsFolder);
}

INSTANTIATE_TEST_SUITE_P(Environments, PrefsStorePathTest, ::testing::ValuesIn(kStorePaths),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The game-wide facade --------------------------------------------------

using PlayerPrefsTest = PrefsStoreTest;

TEST_F(PlayerPrefsTest, WorkInMemoryWithoutAStore) {
  PlayerPrefs::Use(nullptr);
  // The facade's own memory is shared by the whole process and may hold keys from an earlier test,
  // so it is cleared before use.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("laps", 3);
  PlayerPrefs::SetFloat("volume", 0.3f);
  PlayerPrefs::SetString("car", "coupe");
  EXPECT_TRUE(PlayerPrefs::HasKey("laps"));
  EXPECT_EQ(PlayerPrefs::GetInt("laps"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.3f);
  EXPECT_EQ(PlayerPrefs::GetString("car"), "coupe");
  EXPECT_EQ(PlayerPrefs::GetInt("car", -1), -1);
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteKey("laps");
  EXPECT_FALSE(PlayerPrefs::HasKey("laps"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("car"));
}

TEST_F(PlayerPrefsTest, ForwardToTheInstalledStore) {
  PlayerPrefs::Use(nullptr);
  PlayerPrefs::DeleteAll();
  {
    const auto store = OpenStore();
    PlayerPrefs::Use(store.get());
    PlayerPrefs::SetInt("best", 12);
    EXPECT_EQ(store->GetInt("best"), 12);
    EXPECT_TRUE(PlayerPrefs::Save());
    // Uninstalled before the store is destroyed. The facade then reads its own memory again, and
    // "best" is absent there because it was written only to the store.
    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("best"));
  }
  EXPECT_EQ(OpenStore()->GetInt("best"), 12);
}

TEST_F(PlayerPrefsTest, DestroyedStoreUninstallsItself) {
  auto store = OpenStore();
  PlayerPrefs::Use(store.get());
  store.reset();
  EXPECT_EQ(PlayerPrefs::Installed(), nullptr);
  PlayerPrefs::SetInt("after", 1);  // would touch freed memory if the store were still installed
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
  // Empties the shared memory again so that "after" does not leak into later tests.
  PlayerPrefs::DeleteAll();
}

}  // namespace
