// The championship's outside input on both ends: any load reply reads into a
// table or into nothing, never with a name twice or a triple it did not have; and
// any form body sent to the rating server's three endpoints gets an answer, with
// the table still a well-formed, sorted list of triples afterwards.
#include <cstdlib>
#include <set>

#include "FuzzSupport.h"
#include "RatingService.h"
#include "SqliteRatingStore.h"
#include "platform/data/Json.h"
#include "rating/RatingTable.h"

namespace {

void CheckReply(std::string_view text) {
  RatingTable table;
  if (RatingTable::Parse(text, table) != RatingTable::Problem::None) return;
  if (table.countries.size() != table.strings.size() / 3 || table.ratings.size() > table.countries.size()) std::abort();
  std::set<std::string> names;
  for (const auto& [name, rating] : table.ratings) {
    if (!names.insert(name).second) std::abort();
  }
}

void CheckServer(std::string_view body) {
  static SqliteRatingStore store(":memory:");
  static RatingService service(store, RatingLimits{});
  for (auto endpoint : {&RatingService::Create, &RatingService::Save, &RatingService::Load}) {
    const ServiceReply reply = (service.*endpoint)(body);
    if (reply.status < 200 || reply.status > 499) std::abort();
  }
  const auto table = JsonUtility::ParseStringArray(service.Load("").text);
  if (!table || table->size() % 3 != 0) std::abort();
  for (std::size_t t = 3; t < table->size(); t += 3) {
    if (std::stoll((*table)[t + 2]) > std::stoll((*table)[t - 1])) std::abort();  // best first
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  const std::string_view text = AsText(data, size);
  CheckReply(text);
  CheckServer(text);
  return 0;
}
