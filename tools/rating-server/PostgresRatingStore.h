#pragma once

#include <memory>
#include <string>

#include "PostgresPool.h"
#include "RatingStore.h"

// The players in a PostgreSQL database, for any number of server processes in
// front of it: every answer comes from the database, so the processes agree.
// The schema is versioned in the table schema_version and brought up to date at
// start, under an advisory lock so servers starting together migrate it once.
// Every query is a prepared statement with bound parameters.
//
// The sorted table and a player's place are served by the index
// players_by_rating (rating DESC, id) and the counts per 100 points in
// rating_buckets: the table is the index's first rows, a place is a sum over the
// buckets above the player plus a range of the index inside the player's own
// bucket, never a scan of the whole table.
class PostgresRatingStore final : public RatingStore {
 public:
  // `conninfo` is a libpq connection string ("postgresql://…"); throws
  // std::runtime_error when the database cannot be reached or migrated.
  PostgresRatingStore(const std::string& conninfo, int poolSize);

  bool Create(const std::string& name, int country, const std::string& keyHash) override;
  std::optional<StoredPlayer> Find(const std::string& name) override;
  bool RaiseRating(const std::string& name, std::int64_t rating) override;
  std::vector<StoredPlayer> Top(int limit) override;
  std::int64_t PlayerCount() override;
  std::int64_t Place(const std::string& name) override;
  std::int64_t TableVersion() override;
  void MarkTableChanged() override;
  // Through COPY into a temporary table, then one insert.
  void CreateMany(const std::vector<StoredPlayer>& players) override;

  static constexpr int kSchemaVersion = 2;
  // True for the connection strings this store takes (the URI forms).
  static bool IsConnectionString(const std::string& text);

 private:
  // On a session of its own, before the pool prepares statements on the schema.
  static void Migrate(const std::string& conninfo);
  // Moves the table version on; called after the change has committed (each
  // statement commits on its own), so a load that sees the new version also
  // sees the change.
  static void Bump(PostgresPool::Lease& connection);

  std::unique_ptr<PostgresPool> pool_;
};
