// The three progress records of the store, and the rating server's list replies:
// any text parses into a record or into nothing, and a record that parses writes
// back to a text that parses into the same record.
#include <cstdlib>

#include "FuzzSupport.h"
#include "persistence/SaveAchievs.h"
#include "persistence/SaveData.h"
#include "persistence/SaveStage.h"
#include "persistence/StoredValues.h"
#include "platform/data/Json.h"

namespace {

template <class Record>
void RoundTrip(std::string_view text) {
  const auto record = JsonUtility::FromJson<Record>(text);
  if (!record) return;
  const std::string written = JsonUtility::ToJson(*record);
  const auto again = JsonUtility::FromJson<Record>(written);
  if (!again || JsonUtility::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  const std::string_view text = AsText(data, size);
  RoundTrip<SaveData>(text);
  RoundTrip<SaveStage>(text);
  RoundTrip<SaveAchievs>(text);
  if (auto record = JsonUtility::FromJson<SaveData>(text)) StoredValues::CheckUpgrades(*record, "Data");
  (void)JsonUtility::ParseStringArray(text);
  return 0;
}
