#include "rating/RatingTable.h"

#include <charconv>
#include <unordered_set>

#include "platform/data/Json.h"

namespace {

bool ParseInt(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

RatingTable::Problem RatingTable::Parse(std::string_view reply, RatingTable& table) {
  table = {};
  auto strings = JsonUtility::ParseStringArray(reply);
  if (!strings) return Problem::NotAnArrayOfStrings;
  table.strings = std::move(*strings);

  const std::size_t players = table.strings.size() / 3;
  for (std::size_t t = 0; t < players; ++t) {
    int country = 0;
    if (!ParseInt(table.strings[3 * t + 1], country)) return Problem::BadCountry;
    table.countries.emplace_back(table.strings[3 * t], country);
  }
  // A set, not a search of the list: a reply may hold tens of thousands of names
  // and is read within one frame.
  std::unordered_set<std::string_view> listed;
  for (std::size_t t = 0; t < players; ++t) {
    int rating = 0;
    if (!ParseInt(table.strings[3 * t + 2], rating)) continue;
    const std::string& name = table.strings[3 * t];
    if (listed.insert(name).second) table.ratings.emplace_back(name, rating);
  }
  return Problem::None;
}
