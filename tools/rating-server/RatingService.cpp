#include "RatingService.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <optional>

#include "FormBody.h"
#include "PlayerKey.h"
#include "RatingReplies.h"
#include "rating/PlayerName.h"

namespace {

ServiceReply BadRequest(std::string why) { return {400, std::move(why) + "\n"}; }

// A whole decimal number, nothing before or after it.
std::optional<std::int64_t> ParseDecimal(const std::string& text) {
  std::int64_t value = 0;
  if (text.empty() || text.size() > 18) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A name exactly as the rules allow it: already trimmed, so "Bob" and " Bob" are
// never two players.
bool IsValidName(const std::string& name) {
  std::string trimmed;
  return PlayerName::Check(name, trimmed) == PlayerName::Problem::None && trimmed == name;
}

}  // namespace

ServiceReply RatingService::Create(std::string_view body) {
  const auto form = FormBody::Parse(body);
  if (!form) return BadRequest("not a form");
  const auto name = form->Single("Name");
  const auto countryText = form->Single("Country");
  if (!name || !countryText) return BadRequest("Name and Country are required once each");
  if (!IsValidName(*name)) return BadRequest("the name must be 1 to 16 printable characters without spaces at the ends");
  const auto country = ParseDecimal(*countryText);
  if (!country || *country < 0 || *country > limits_.maxCountry) return BadRequest("no such country");

  const std::string key = PlayerKey::Generate();
  if (!store_.Create(*name, static_cast<int>(*country), PlayerKey::Hash(key))) {
    return {200, RatingReplies::kNameTaken};
  }
  // A new player (rating 0, created last) is listed only while the table has room.
  if (ReachesTable(0, std::numeric_limits<std::int64_t>::max())) store_.MarkTableChanged();
  return {200, std::string(RatingReplies::kCreated) + " " + RatingReplies::kKeyMarker + key};
}

ServiceReply RatingService::Save(std::string_view body) {
  const auto form = FormBody::Parse(body);
  if (!form) return BadRequest("not a form");
  const auto name = form->Single("Name");
  const auto ratingText = form->Single("Rating");
  if (!name || !ratingText) return BadRequest("Name and Rating are required once each");
  if (!IsValidName(*name)) return BadRequest("no such name");
  const auto rating = ParseDecimal(*ratingText);
  if (!rating || *rating < 0 || *rating > limits_.maxRating) {
    return {422, "the rating is not one the game can award\n"};
  }
  const auto player = store_.Find(*name);
  if (!player) return {404, "no player of that name\n"};
  if (!player->keyHash.empty()) {
    const auto key = form->Single("Key");
    if (!key || !PlayerKey::SameHash(PlayerKey::Hash(*key), player->keyHash)) {
      return {403, "the key does not match this name\n"};
    }
  }
  if (*rating > player->rating && store_.RaiseRating(*name, *rating) && ReachesTable(*rating, player->id)) {
    store_.MarkTableChanged();
  }
  return {200, RatingReplies::kSaved};
}

ServiceReply RatingService::Load(std::string_view body) {
  const auto form = FormBody::Parse(body);
  if (!form) return BadRequest("not a form");
  // The name is optional (a player without a profile loads the table too) and
  // only checked for size: the table is the same for everyone.
  const auto name = form->Single("Name");
  if (name && name->size() > 4 * PlayerName::kMaxCharacters) return BadRequest("the name is too long");

  // Read before the table, so a change committed meanwhile moves it past the
  // version kept with this table.
  const std::int64_t version = store_.TableVersion();
  const char* const kJson = "application/json; charset=utf-8";
  {
    std::lock_guard lock(cacheMutex_);
    if (version == cachedVersion_) return {200, cachedTable_, kJson};
  }
  // Built outside the lock: while saves keep changing the table, loads read it
  // side by side on the store's connections instead of queueing behind one.
  nlohmann::json table = nlohmann::json::array();
  const auto players = store_.Top(limits_.tableRows);
  for (const auto& player : players) {
    table.push_back(player.name);
    table.push_back(std::to_string(player.country));
    table.push_back(std::to_string(player.rating));
  }
  std::string text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  {
    // Versions only grow, so an older table never replaces a newer one.
    std::lock_guard lock(cacheMutex_);
    if (version > cachedVersion_) {
      cachedTable_ = text;
      cachedVersion_ = version;
      cachedFull_ = static_cast<int>(players.size()) >= limits_.tableRows;
      if (cachedFull_) {
        lastRating_ = players.back().rating;
        lastId_ = players.back().id;
      }
    }
  }
  return {200, std::move(text), kJson};
}

bool RatingService::ReachesTable(std::int64_t rating, std::int64_t id) {
  std::lock_guard lock(cacheMutex_);
  if (!cachedFull_) return true;
  return rating > lastRating_ || (rating == lastRating_ && id <= lastId_);
}

ServiceReply RatingService::Place(std::string_view body) {
  const auto form = FormBody::Parse(body);
  if (!form) return BadRequest("not a form");
  const auto name = form->Single("Name");
  if (!name) return BadRequest("Name is required once");
  if (!IsValidName(*name)) return {404, "no player of that name\n"};
  const std::int64_t place = store_.Place(*name);
  if (place == 0) return {404, "no player of that name\n"};
  return {200, std::to_string(place)};
}
