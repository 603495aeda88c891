#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A load reply of the rating server, read: a JSON array of strings taken as
// triples of name, country index and rating (decimal 32-bit integers). The one or
// two strings after the last whole triple are ignored.
struct RatingTable {
  enum class Problem {
    None,
    NotAnArrayOfStrings,  // nothing of the reply is used
    BadCountry,           // a country is not a number: the table is not used
  };

  std::vector<std::string> strings;                    // the reply as received
  std::vector<std::pair<std::string, int>> countries;  // name to country, reply order
  // Name to rating, reply order. A triple whose rating is not a number is left
  // out; a name listed again is left out after its first appearance.
  std::vector<std::pair<std::string, int>> ratings;

  static Problem Parse(std::string_view reply, RatingTable& table);
};
