#pragma once

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// Which database a test's rating server uses. By default the SQLite file the test
// names. When SUNDOWN_TEST_POSTGRES_STATE names the state file of a throw-away
// cluster (tools/rating-server/postgres_cluster.sh, started by CTest around the
// PostgreSQL runs), each file path stands for a database of its own in that
// cluster: the same path gives the same database, so two servers or a restart
// share it as they would share the file.
namespace TestRatingDatabase {

inline const char* StateFile() {
  const char* state = std::getenv("SUNDOWN_TEST_POSTGRES_STATE");
  return state && *state ? state : nullptr;
}

inline bool UsesPostgres() { return StateFile() != nullptr; }

// The connection URI of database `name` in the test cluster.
inline std::string PostgresUri(const std::string& name) {
  std::ifstream in(StateFile());
  std::string folder, user;
  if (!std::getline(in, folder) || !std::getline(in, user)) {
    throw std::runtime_error(std::string("no PostgreSQL test cluster described in ") + StateFile());
  }
  return "postgresql:///" + name + "?host=" + folder + "&user=" + user;
}

// Runs one statement on database `name`; throws with the server's message.
inline void Execute(const std::string& name, const std::string& sql) {
  std::unique_ptr<PGconn, void (*)(PGconn*)> connection(PQconnectdb(PostgresUri(name).c_str()), PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(connection.get()));
  std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection.get(), sql.c_str()), PQclear);
  const auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(PQresultErrorMessage(result.get()));
  }
}

inline std::string DatabaseName(const std::filesystem::path& path) {
  return "sundown_" + std::to_string(std::hash<std::string>{}(path.lexically_normal().string()));
}

// What to give the server's --db for this path: the path itself, or the URI of
// its database in the test cluster (created on first use).
inline std::string For(const std::filesystem::path& path) {
  if (!UsesPostgres()) return path.string();
  const std::string name = DatabaseName(path);
  try {
    Execute("postgres", "CREATE DATABASE " + name);
  } catch (const std::runtime_error& error) {
    if (std::string(error.what()).find("already exists") == std::string::npos) throw;
  }
  return PostgresUri(name);
}

}  // namespace TestRatingDatabase
