#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "reliability/FullDisk.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

void Exec(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

constexpr const char* kTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;";

class StoreFaultsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.path() / "prefs.sqlite"; }
  std::size_t Errors() const { return log.At(Log::Level::Error).size(); }

  TempDir dir{"sundown-store-faults"};
  LogLines log;
};

// One bad key must not cost the player the rest of the progress.
TEST_F(StoreFaultsTest, EachBadRowIsResetAloneAndNamed) {
  Exec(File(), std::string(kTable) +
                   "INSERT INTO prefs VALUES('Money', 'int', 250);"
                   "INSERT INTO prefs VALUES('Laps', 'int', 'many');"            // a text in an int row
                   "INSERT INTO prefs VALUES('Big', 'int', 5000000000);"         // beyond 32 bits
                   "INSERT INTO prefs VALUES('Odd', 'colour', 'red');"           // an unknown type
                   "INSERT INTO prefs VALUES('TimeRec0', 'float', NULL);"        // SQLite's NaN
                   "INSERT INTO prefs VALUES('TimeRec1', 'float', 1e300);"       // beyond float
                   "INSERT INTO prefs VALUES('Data', 'string', '{\"upSpeed\":[100]}');");
  {
    const auto store = PrefsStore::Open(File());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Money"), 250);
    EXPECT_EQ(store->GetString("Data"), "{\"upSpeed\":[100]}");
    const std::vector<std::string> bad = {"Laps", "Big", "Odd", "TimeRec0", "TimeRec1"};
    ASSERT_EQ(Errors(), bad.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
      EXPECT_FALSE(store->HasKey(bad[i])) << bad[i];
      bool named = false;
      for (const auto& line : log.At(Log::Level::Error)) named = named || line.find('"' + bad[i] + '"') != std::string::npos;
      EXPECT_TRUE(named) << bad[i];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite.corrupt-1"));
    store->SetInt("Money", 300);
    ASSERT_TRUE(store->Save());
  }
  log.lines.clear();
  const auto again = PrefsStore::Open(File());
  EXPECT_EQ(Errors(), 0u) << "the bad rows were not reset";
  EXPECT_EQ(again->Entries().size(), 2u);
  EXPECT_EQ(again->GetInt("Money"), 300);
}

// A race saves some ninety times; on a full disk that must cost one line per
// scene, not one per save, and nothing the player earned.
TEST_F(StoreFaultsTest, AFullDiskKeepsTheSessionInMemoryAndRetriesEachScene) {
  FullDisk disk;
  {
    const auto store = PrefsStore::Open(File());
    store->SetInt("Money", 250);
    ASSERT_TRUE(store->Save());
  }
  disk.Fill();
  const auto store = PrefsStore::Open(File());
  EXPECT_EQ(store->GetInt("Money"), 250) << "an existing store on a full disk is still read";

  for (int save = 0; save < 89; ++save) {
    store->SetInt("TotalDistance", save);
    EXPECT_FALSE(store->Save());
  }
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(store->GetInt("TotalDistance"), 88);

  store->Checkpoint();  // the next scene: tried once more, one more line
  store->SetInt("Money", 400);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(Errors(), 2u);

  disk.Empty();
  store->Checkpoint();  // room again: everything kept in memory is written
  EXPECT_EQ(Errors(), 2u);
  const auto reopened = PrefsStore::Open(dir.path() / "prefs.sqlite");
  EXPECT_EQ(reopened->GetInt("Money"), 400);
  EXPECT_EQ(reopened->GetInt("TotalDistance"), 88);
}

// A store the full disk will not even let switch to its log mode: the session
// starts with what the file holds, not empty, and the file takes the whole
// store once it can.
TEST_F(StoreFaultsTest, AStoreThatCannotOpenForWritingIsStillRead) {
  Exec(File(), std::string(kTable) + "INSERT INTO prefs VALUES('Money', 'int', 250);"
                                     "INSERT INTO prefs VALUES('Sound', 'float', 1.0);");
  FullDisk disk;
  disk.Fill();
  {
    const auto store = PrefsStore::Open(File());
    EXPECT_EQ(Errors(), 1u);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->Path(), File());
    EXPECT_EQ(store->GetInt("Money"), 250);
    EXPECT_EQ(store->GetFloat("Sound"), 1.0f);
    store->SetInt("Money", 260);
    EXPECT_FALSE(store->Save());
    store->Checkpoint();
    EXPECT_EQ(Errors(), 2u);
    disk.Empty();
    store->SetInt("Money", 270);
    store->Checkpoint();
    EXPECT_TRUE(store->IsPersistent());
  }
  const auto reopened = PrefsStore::Open(File());
  EXPECT_EQ(reopened->GetInt("Money"), 270);
  EXPECT_EQ(reopened->GetFloat("Sound"), 1.0f);
}

}  // namespace
