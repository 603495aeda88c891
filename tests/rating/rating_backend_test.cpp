#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "rating/RatingHttp.h"
#include "rating/RatingServerProcess.h"
#include "rating/TestRatingDatabase.h"
#include "support/TempDir.h"

// What holds for the rating server on either store (SQLite by default, PostgreSQL
// in the runs CTest prefixes with "Postgres."): servers sharing one database are
// interchangeable, the schema is versioned, a place is served for any player.
namespace {

const std::vector<std::string> kOpenRate{"--burst", "2000", "--rate", "2000"};

std::string Table(RatingHttp& http) { return http.Post("load_rating.php", {{"Name", ""}}).text; }

// Runs SQL on the test's database, whichever store it is.
void OnDatabase(const std::filesystem::path& path, const std::string& sql) {
  if (TestRatingDatabase::UsesPostgres()) {
    TestRatingDatabase::For(path);
    TestRatingDatabase::Execute(TestRatingDatabase::DatabaseName(path), sql);
    return;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace

TEST(RatingBackendTest, ServersOnOneDatabaseGiveTheSameAnswers) {
  TempDir dir{"sundown-rating-backend"};
  RatingServerProcess first(dir.path() / "ratings.db", kOpenRate);
  RatingServerProcess second(dir.path() / "ratings.db", kOpenRate);
  RatingHttp a{first.port()};
  RatingHttp b{second.port()};

  // Each server has loaded (and cached) the empty table before anything changes.
  ASSERT_EQ(Table(a), "[]");
  ASSERT_EQ(Table(b), "[]");
  const std::string key = a.Register("Marta", 4);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(b.Post("create.php", {{"Name", "Marta"}, {"Country", "1"}}).text, "Пользователь с таким именем уже существует");
  EXPECT_EQ(Table(b), R"(["Marta","4","0"])");

  // The key made by one server is checked by the other; a raise there reaches the first's table.
  EXPECT_EQ(b.Save("Marta", "700", key + "0").status, 403);
  EXPECT_EQ(b.Save("Marta", "700", key).status, 200);
  const std::string bobKey = b.Register("Bob", 2);
  EXPECT_EQ(a.Save("Bob", "700", bobKey).status, 200);
  EXPECT_EQ(Table(a), R"(["Marta","4","700","Bob","2","700"])");
  EXPECT_EQ(Table(a), Table(b));

  // Places count ties in registration order, on both servers alike.
  for (RatingHttp* http : {&a, &b}) {
    EXPECT_EQ(http->Post("place.php", {{"Name", "Marta"}}).text, "1");
    EXPECT_EQ(http->Post("place.php", {{"Name", "Bob"}}).text, "2");
    EXPECT_EQ(http->Post("place.php", {{"Name", "Nobody"}}).status, 404);
  }
  EXPECT_EQ(a.Save("Bob", "701", bobKey).status, 200);
  EXPECT_EQ(b.Post("place.php", {{"Name", "Bob"}}).text, "1");
  EXPECT_EQ(b.Post("place.php", {{"Name", "Marta"}}).text, "2");
}

TEST(RatingBackendTest, AChangeBelowAFullTableKeepsItAndAClimbIntoItShowsOnEveryServer) {
  TempDir dir{"sundown-rating-backend"};
  std::vector<std::string> twoRows = kOpenRate;
  twoRows.insert(twoRows.end(), {"--rows", "2"});
  RatingServerProcess first(dir.path() / "ratings.db", twoRows);
  RatingServerProcess second(dir.path() / "ratings.db", twoRows);
  RatingHttp a{first.port()};
  RatingHttp b{second.port()};
  const std::string annaKey = a.Register("Anna", 1);
  const std::string bobKey = a.Register("Bob", 2);
  ASSERT_EQ(Table(a), R"(["Anna","1","0","Bob","2","0"])");
  ASSERT_EQ(Table(b), R"(["Anna","1","0","Bob","2","0"])");

  // Both tables are full: a third player, and a raise that stays below them, change no row.
  const std::string cyKey = b.Register("Cy", 3);
  EXPECT_EQ(Table(a), R"(["Anna","1","0","Bob","2","0"])");
  // A climb from below into the table, made on the other server; then ties at the last row.
  ASSERT_EQ(b.Save("Cy", "50", cyKey).status, 200);
  EXPECT_EQ(Table(a), R"(["Cy","3","50","Anna","1","0"])");
  ASSERT_EQ(b.Save("Bob", "50", bobKey).status, 200);  // equal, registered earlier than Cy
  EXPECT_EQ(Table(a), R"(["Bob","2","50","Cy","3","50"])");
  ASSERT_EQ(a.Save("Anna", "50", annaKey).status, 200);
  EXPECT_EQ(Table(b), R"(["Anna","1","50","Bob","2","50"])");
  EXPECT_EQ(Table(a), Table(b));
}

TEST(RatingBackendTest, ADatabaseOfANewerSchemaIsRefusedAndLeftAsItIs) {
  TempDir dir{"sundown-rating-backend"};
  const auto path = dir.path() / "ratings.db";
  { RatingServerProcess server(path, kOpenRate); }  // creates the schema
  OnDatabase(path, TestRatingDatabase::UsesPostgres() ? "UPDATE schema_version SET version = 99"
                                                      : "PRAGMA user_version = 99");
  std::string errors;
  const int code = RatingServerProcess::RunToExit({"--db", TestRatingDatabase::For(path), "--port", "0"}, errors);
  EXPECT_EQ(code, 1);
  EXPECT_NE(errors.find("schema version 99"), std::string::npos) << errors;
}

TEST(RatingBackendTest, AFileFromAServerWithoutSchemaVersionsKeepsItsPlayers) {
  if (TestRatingDatabase::UsesPostgres()) {
    GTEST_SKIP() << "only SQLite files were written without a version";
  }
  TempDir dir{"sundown-rating-backend"};
  const auto path = dir.path() / "ratings.db";
  OnDatabase(path,
             "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, country INTEGER NOT NULL,"
             " rating INTEGER NOT NULL DEFAULT 0, key_hash TEXT NOT NULL DEFAULT '');"
             "INSERT INTO players (name, country, rating) VALUES ('Old', 3, 42), ('Older', 1, 4200);");
  RatingServerProcess server(path, kOpenRate);
  RatingHttp http{server.port()};
  EXPECT_EQ(Table(http), R"(["Older","1","4200","Old","3","42"])");
  // The counts the place is made of were taken from the players already there.
  EXPECT_EQ(http.Post("place.php", {{"Name", "Old"}}).text, "2");
  EXPECT_EQ(http.Post("place.php", {{"Name", "Older"}}).text, "1");
}

TEST(RatingBackendTest, EveryPlayersPlaceIsTheirRowInTheTable) {
  TempDir dir{"sundown-rating-backend"};
  RatingServerProcess server(dir.path() / "ratings.db", kOpenRate);
  RatingHttp http{server.port()};
  // Ratings on both sides of the 100-point steps the counts are kept in, ties
  // inside and across players registered apart, zeros, the highest rating.
  const std::pair<const char*, int> players[] = {{"A", 0},   {"B", 99},   {"C", 100}, {"D", 199}, {"E", 100},
                                                 {"F", 0},   {"G", 1250}, {"H", 47300}, {"I", 101}, {"J", 1299},
                                                 {"K", 1250}, {"L", 0}};
  std::map<std::string, std::string> keys;
  for (const auto& [name, rating] : players) {
    keys[name] = http.Register(name, 1);
    if (rating > 0) {
      ASSERT_EQ(http.Save(name, std::to_string(rating), keys[name]).status, 200);
    }
  }
  // Climbs out of one step into another (from the lowest and from above it), and one inside its step.
  ASSERT_EQ(http.Save("B", "1250", keys["B"]).status, 200);
  ASSERT_EQ(http.Save("I", "1260", keys["I"]).status, 200);
  ASSERT_EQ(http.Save("E", "150", keys["E"]).status, 200);

  const auto table = nlohmann::json::parse(Table(http));
  ASSERT_EQ(table.size(), 3 * std::size(players));
  for (std::size_t row = 0; row < table.size() / 3; ++row) {
    const std::string name = table[3 * row];
    EXPECT_EQ(http.Post("place.php", {{"Name", name}}).text, std::to_string(row + 1)) << name;
  }
}

TEST(RatingBackendTest, LostDatabaseSessionsAreReplacedWithoutFailingARequest) {
  if (!TestRatingDatabase::UsesPostgres()) {
    GTEST_SKIP() << "SQLite has no sessions to lose";
  }
  TempDir dir{"sundown-rating-backend"};
  const auto path = dir.path() / "ratings.db";
  RatingServerProcess server(path, {"--burst", "2000", "--rate", "2000", "--pool", "2"});
  RatingHttp http{server.port()};
  const std::string key = http.Register("Marta", 4);
  // As a database restart or a proxy cutting idle sessions would.
  OnDatabase(path,
             "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
             " WHERE datname = current_database() AND pid <> pg_backend_pid()");
  EXPECT_EQ(http.Save("Marta", "300", key).status, 200);
  EXPECT_EQ(Table(http), R"(["Marta","4","300"])");
  EXPECT_EQ(http.Post("place.php", {{"Name", "Marta"}}).text, "1");
}

TEST(RatingBackendTest, AConnectionStringIsNeverPrinted) {
  // A database that does not exist, with a password in the string: the error says why, not what.
  const std::string uri = "postgresql://sundown:hunter2secret@127.0.0.1:1/nowhere?connect_timeout=2";
  std::string errors;
  const int code = RatingServerProcess::RunToExit({"--db", uri, "--port", "0"}, errors);
  EXPECT_EQ(code, 1);
  EXPECT_NE(errors.find("cannot connect to the PostgreSQL database"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("hunter2secret"), std::string::npos) << errors;
}
