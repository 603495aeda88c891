#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "RatingLimits.h"
#include "RatingStore.h"

// A reply of one endpoint: an HTTP status and a text body.
struct ServiceReply {
  int status = 200;
  std::string text;
  std::string contentType = "text/plain; charset=utf-8";
};

// The three endpoints of the rating server, apart from HTTP: each takes the raw
// form body and answers. Every input is checked here; the store sees only valid
// names, countries and ratings.
//
//   create (Name, Country)      -> 200 kCreated + " key:" + key, or 200 kNameTaken
//   save (Name, Rating[, Key])  -> 200 kSaved; 403 for a name whose key does not
//                                  match, 404 for an unknown name, 422 for a rating
//                                  the game cannot award
//   load (Name)                 -> 200 JSON array of strings, triples of name,
//                                  country and rating, best first
//   place (Name)                -> 200 the player's place in decimal (1 is the
//                                  best), 404 for an unknown name; for tools and
//                                  sites, the game does not ask for it
// A malformed request gets 400 with a one-line reason.
class RatingService final {
 public:
  RatingService(RatingStore& store, RatingLimits limits) : store_(store), limits_(limits) {}

  ServiceReply Create(std::string_view body);
  ServiceReply Save(std::string_view body);
  ServiceReply Load(std::string_view body);
  ServiceReply Place(std::string_view body);

  const RatingLimits& limits() const { return limits_; }

 private:
  // Whether a player with this rating and creation order would be listed in a
  // load reply: true unless a table built earlier was full and the player falls
  // below its last row. A table built at any earlier moment will do, because the
  // last listed row only ever moves up (ratings only rise, players only join).
  bool ReachesTable(std::int64_t rating, std::int64_t id);

  RatingStore& store_;
  RatingLimits limits_;
  // The load reply, kept while the store's table version stays the same (the
  // version only grows): any
  // process's create or higher rating moves it on, so servers sharing one
  // database never serve an older table than the others.
  std::mutex cacheMutex_;
  std::string cachedTable_;
  std::int64_t cachedVersion_ = -1;
  bool cachedFull_ = false;
  std::int64_t lastRating_ = 0;  // the last listed row of a full table
  std::int64_t lastId_ = 0;
};
