#include "PostgresRatingStore.h"

#include <libpq-fe.h>

#include <iterator>
#include <stdexcept>

namespace {

// Chosen once for this server; servers on one database take it before migrating.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7305412907)";

// Each step brings the schema from version i to i + 1, inside one transaction.
const char* const kSteps[] = {
    "CREATE TABLE players ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " name text NOT NULL UNIQUE,"
    " country integer NOT NULL,"
    " rating bigint NOT NULL DEFAULT 0,"
    " key_hash text NOT NULL DEFAULT '');"
    "CREATE INDEX players_by_rating ON players (rating DESC, id);"
    // Moved on after every committed change, read by loads to check their cache.
    "CREATE SEQUENCE table_changes;",
    // How many players each 100 points of rating hold, kept by a trigger, so a
    // place is a sum over at most a few hundred rows plus the players in the
    // player's own bucket. Each bucket is split over eight rows picked at random,
    // so concurrent changes (all new players start in bucket 0) rarely wait for
    // one row's lock; only the sum of a bucket's rows means anything.
    R"(LOCK TABLE players IN SHARE ROW EXCLUSIVE MODE;
    CREATE TABLE rating_buckets (
      bucket bigint NOT NULL,
      shard smallint NOT NULL,
      players bigint NOT NULL,
      PRIMARY KEY (bucket, shard));
    INSERT INTO rating_buckets SELECT rating / 100, 0, count(*) FROM players GROUP BY 1;
    CREATE FUNCTION count_rating_buckets() RETURNS trigger LANGUAGE plpgsql AS $$
    DECLARE
      s smallint := floor(random() * 8);
    BEGIN
      IF TG_OP = 'UPDATE' AND NEW.rating / 100 = OLD.rating / 100 THEN
        RETURN NULL;
      END IF;
      IF TG_OP IN ('UPDATE', 'DELETE') THEN
        INSERT INTO rating_buckets VALUES (OLD.rating / 100, s, -1)
          ON CONFLICT (bucket, shard) DO UPDATE SET players = rating_buckets.players - 1;
      END IF;
      IF TG_OP IN ('INSERT', 'UPDATE') THEN
        INSERT INTO rating_buckets VALUES (NEW.rating / 100, s, 1)
          ON CONFLICT (bucket, shard) DO UPDATE SET players = rating_buckets.players + 1;
      END IF;
      RETURN NULL;
    END $$;
    CREATE TRIGGER players_rating_buckets AFTER INSERT OR DELETE OR UPDATE OF rating ON players
      FOR EACH ROW EXECUTE FUNCTION count_rating_buckets();)",
};

void PrepareStatements(pg_conn* connection) {
  static const std::pair<const char*, const char*> kStatements[] = {
      {"create", "INSERT INTO players (name, country, key_hash) VALUES ($1, $2, $3) ON CONFLICT (name) DO NOTHING"},
      {"find", "SELECT name, country, rating, key_hash, id FROM players WHERE name = $1"},
      {"raise", "UPDATE players SET rating = GREATEST(rating, $2::bigint) WHERE name = $1"},
      {"top", "SELECT name, country, rating, id FROM players ORDER BY rating DESC, id LIMIT $1"},
      {"count", "SELECT count(*) FROM players"},
      // The players of the higher buckets from rating_buckets, then two range
      // scans of players_by_rating: those rated higher in the player's own
      // bucket, and those rated the same who came first.
      {"place",
       "SELECT (SELECT coalesce(sum(players), 0) FROM rating_buckets WHERE bucket > me.rating / 100)"
       " + (SELECT count(*) FROM players WHERE rating > me.rating AND rating < (me.rating / 100 + 1) * 100)"
       " + (SELECT count(*) FROM players WHERE rating = me.rating AND id <= me.id)"
       " FROM players AS me WHERE name = $1"},
      // last_value stays 1 at the first call; is_called tells the two apart.
      {"version", "SELECT last_value + is_called::int FROM table_changes"},
      {"bump", "SELECT nextval('table_changes')"},
  };
  for (const auto& [name, sql] : kStatements) {
    PostgresPool::Check(connection, PQprepare(connection, name, sql, 0, nullptr));
  }
}

std::int64_t Integer(pg_result* result, int row, int column) { return std::stoll(PQgetvalue(result, row, column)); }

std::string Text(pg_result* result, int row, int column) {
  return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

// A field of COPY's text format: backslash, tab and line ends escaped.
void AppendCopyField(std::string& out, const std::string& field) {
  for (const char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

}  // namespace

bool PostgresRatingStore::IsConnectionString(const std::string& text) {
  return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

PostgresRatingStore::PostgresRatingStore(const std::string& conninfo, int poolSize) {
  Migrate(conninfo);
  pool_ = std::make_unique<PostgresPool>(conninfo, poolSize, PrepareStatements);
}

void PostgresRatingStore::Migrate(const std::string& conninfo) {
  PostgresPool single(conninfo, 1, nullptr);
  auto connection = single.Take();
  connection.Plain("BEGIN");
  try {
    connection.Plain("SET LOCAL client_min_messages TO warning");  // no notice for a table that exists
    connection.Plain(kMigrationLock);
    connection.Plain("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    auto current = connection.Plain("SELECT coalesce(max(version), 0) FROM schema_version");
    const std::int64_t version = Integer(current.get(), 0, 0);
    if (version > kSchemaVersion) {
      throw std::runtime_error("the database has schema version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    static_assert(std::size(kSteps) == kSchemaVersion);
    for (std::int64_t step = version; step < kSchemaVersion; ++step) connection.Plain(kSteps[step]);
    if (version != kSchemaVersion) {
      connection.Plain("DELETE FROM schema_version");
      const std::string value = std::to_string(kSchemaVersion);
      const char* params[] = {value.c_str()};
      PostgresPool::Check(connection.get(),
                          PQexecParams(connection.get(), "INSERT INTO schema_version (version) VALUES ($1::integer)", 1,
                                       nullptr, params, nullptr, nullptr, 0));
    }
    connection.Plain("COMMIT");
  } catch (...) {
    PQclear(PQexec(connection.get(), "ROLLBACK"));
    throw;
  }
}

void PostgresRatingStore::Bump(PostgresPool::Lease& connection) { connection.Prepared("bump", {}); }

bool PostgresRatingStore::Create(const std::string& name, int country, const std::string& keyHash) {
  auto connection = pool_->Take();
  auto result = connection.Prepared("create", {name, std::to_string(country), keyHash});
  return std::string(PQcmdTuples(result.get())) == "1";
}

std::optional<StoredPlayer> PostgresRatingStore::Find(const std::string& name) {
  auto connection = pool_->Take();
  auto result = connection.Prepared("find", {name});
  if (PQntuples(result.get()) == 0) return std::nullopt;
  return StoredPlayer{Text(result.get(), 0, 0), static_cast<int>(Integer(result.get(), 0, 1)),
                      Integer(result.get(), 0, 2), Text(result.get(), 0, 3), Integer(result.get(), 0, 4)};
}

bool PostgresRatingStore::RaiseRating(const std::string& name, std::int64_t rating) {
  auto connection = pool_->Take();
  auto result = connection.Prepared("raise", {name, std::to_string(rating)});
  return std::string(PQcmdTuples(result.get())) == "1";
}

std::vector<StoredPlayer> PostgresRatingStore::Top(int limit) {
  auto connection = pool_->Take();
  auto result = connection.Prepared("top", {std::to_string(limit)});
  std::vector<StoredPlayer> players;
  const int rows = PQntuples(result.get());
  players.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    players.push_back({Text(result.get(), row, 0), static_cast<int>(Integer(result.get(), row, 1)),
                       Integer(result.get(), row, 2), {}, Integer(result.get(), row, 3)});
  }
  return players;
}

std::int64_t PostgresRatingStore::PlayerCount() {
  auto connection = pool_->Take();
  return Integer(connection.Prepared("count", {}).get(), 0, 0);
}

std::int64_t PostgresRatingStore::Place(const std::string& name) {
  auto connection = pool_->Take();
  auto result = connection.Prepared("place", {name});
  return PQntuples(result.get()) == 0 ? 0 : Integer(result.get(), 0, 0);
}

void PostgresRatingStore::MarkTableChanged() {
  auto connection = pool_->Take();
  Bump(connection);
}

std::int64_t PostgresRatingStore::TableVersion() {
  auto connection = pool_->Take();
  return Integer(connection.Prepared("version", {}).get(), 0, 0);
}

void PostgresRatingStore::CreateMany(const std::vector<StoredPlayer>& players) {
  auto connection = pool_->Take();
  pg_conn* raw = connection.get();
  connection.Plain("BEGIN");
  try {
    connection.Plain(
        "CREATE TEMPORARY TABLE incoming (ord bigserial, name text, country integer, rating bigint, key_hash text)"
        " ON COMMIT DROP");
    connection.Plain("COPY incoming (name, country, rating, key_hash) FROM STDIN");
    std::string chunk;
    auto flush = [&] {
      if (PQputCopyData(raw, chunk.data(), static_cast<int>(chunk.size())) != 1) {
        throw std::runtime_error(PQerrorMessage(raw));
      }
      chunk.clear();
    };
    for (const auto& player : players) {
      AppendCopyField(chunk, player.name);
      chunk += '\t' + std::to_string(player.country) + '\t' + std::to_string(player.rating) + '\t';
      AppendCopyField(chunk, player.keyHash);
      chunk += '\n';
      if (chunk.size() > (1 << 20)) flush();
    }
    if (!chunk.empty()) flush();
    if (PQputCopyEnd(raw, nullptr) != 1) throw std::runtime_error(PQerrorMessage(raw));
    PostgresPool::Check(raw, PQgetResult(raw));
    while (pg_result* extra = PQgetResult(raw)) PQclear(extra);
    connection.Plain(
        "INSERT INTO players (name, country, rating, key_hash)"
        " SELECT name, country, rating, key_hash FROM incoming ORDER BY ord ON CONFLICT (name) DO NOTHING");
    connection.Plain("COMMIT");
  } catch (...) {
    // Leaves a COPY that broke off, so the session takes the rollback.
    PQputCopyEnd(raw, "the import stopped");
    while (pg_result* extra = PQgetResult(raw)) PQclear(extra);
    PQclear(PQexec(raw, "ROLLBACK"));
    throw;
  }
  // Fresh statistics and visibility for the planner after a bulk load, as after any import.
  connection.Plain("VACUUM (ANALYZE) players");
  Bump(connection);
}
