#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One player as the table stores it.
struct StoredPlayer {
  std::string name;
  int country = 0;
  std::int64_t rating = 0;
  // SHA-256 of the player's key in lower-case hex; empty for a player made
  // without one (a save for such a name needs no key).
  std::string keyHash;
  // Creation order: breaks ties between equal ratings.
  std::int64_t id = 0;
};

// Where the rating server keeps its players. The service talks to storage only
// through this interface: SQLite for one machine, PostgreSQL for any number of
// server processes in front of one database.
//
// Implementations are called from several server threads at once and must be
// safe for that. Players with equal ratings are listed in the order they were
// created, so the table is stable from one load to the next. Everything a
// server must agree on with the others (players, ratings, key hashes) lives in
// the store, never in one process.
class RatingStore {
 public:
  virtual ~RatingStore() = default;

  // Adds a player with rating 0. False when the name is taken (nothing changes).
  virtual bool Create(const std::string& name, int country, const std::string& keyHash) = 0;
  virtual std::optional<StoredPlayer> Find(const std::string& name) = 0;
  // Stores the rating when it is above the stored one; a lower one changes nothing.
  // False when there is no such player.
  virtual bool RaiseRating(const std::string& name, std::int64_t rating) = 0;
  // The best `limit` players, highest rating first, ties in creation order.
  virtual std::vector<StoredPlayer> Top(int limit) = 0;
  virtual std::int64_t PlayerCount() = 0;
  // 1 for the best player; 0 when there is no such player. Ties count in
  // creation order, as in Top.
  virtual std::int64_t Place(const std::string& name) = 0;
  // Moves on with MarkTableChanged, also one called by another process on the
  // same database, so a cached table can be checked cheaply. Read it before
  // reading the table it vouches for.
  virtual std::int64_t TableVersion() = 0;
  // Called after a Create or RaiseRating that can change the best rows (they do
  // not move the version themselves: most changes happen far below the rows a
  // load lists, and only the caller knows how many it lists).
  virtual void MarkTableChanged() = 0;
  // Many players at once (benchmarks, imports); names already taken are skipped.
  virtual void CreateMany(const std::vector<StoredPlayer>& players) = 0;
};
