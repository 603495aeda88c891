/*
 * Moves three progress records between the scene's buffers and the preference store, as JSON text.
 * A save checks the index, changes one slot of a write buffer and stores that whole record. A load
 * parses the text, fits its arrays to the expected length, mends impossible values and moves the
 * result into a separate load buffer. Start has to run before any save, because the index check
 * measures against the buffers it sizes. Two of the loads also pass their result on: the upgrade
 * arrays to the garage, the part counts to the achievement list.
 */
#include "persistence/SaveLoadManager.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "garage/Upgrade.h"
#include "persistence/PrefKeys.h"
#include "persistence/RecordSizes.h"
#include "persistence/StoredValues.h"
#include "platform/data/Json.h"
#include "platform/store/PlayerPrefs.h"

// One flag for the whole program rather than one per manager, so a value set in the race scene is
// still there when the menu's own manager exists.
bool SaveLoadManager::nextStage = false;

namespace {

// An absent key is simply no record; a text that does not parse is reported,
// then treated the same, so a damaged save never stops the game.
template <class Record>
std::optional<Record> ReadRecord(std::string_view key) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  std::optional<Record> record = JsonUtility::FromJson<Record>(PlayerPrefs::GetString(key));
  if (!record) {
    Log::Error("saved progress: \"" + std::string(key) +
               "\" is not a readable record (not a JSON object with arrays of the right types); treated as absent");
  }
  return record;
}

// Each call stores the full text of the record and saves the store at once, so a caller that saves
// ten cars in a row pays for ten saves.
template <class Record>
void WriteRecord(std::string_view key, const Record& record) {
  PlayerPrefs::SetString(key, JsonUtility::ToJson(record));
  PlayerPrefs::Save();
}

// Brings a stored array to its expected length: the entries that exist are what
// the player earned and are kept; missing ones take the initial values, extra ones
// are dropped. Notes the array in `misfits` when it had to change.
template <class T>
void FitToLength(std::vector<T>& values, const std::vector<T>& initial, std::string_view name, std::string& misfits) {
  // An array of the right length is left untouched and stays out of the warning.
  if (values.size() == initial.size()) return;
  if (!misfits.empty()) misfits += ", ";
  misfits += std::string(name) + " has " + std::to_string(values.size());
  const std::size_t kept = std::min(values.size(), initial.size());
  // Starting from a copy of the initial values gives the tail its right content without a second
  // loop. With 8 stored and 10 expected entries, 0..7 are overwritten and 8 and 9 stay initial;
  // with 12 stored, the last two are lost.
  std::vector<T> fitted(initial.begin(), initial.end());
  for (std::size_t i = 0; i < kept; ++i) fitted[i] = values[i];
  values = std::move(fitted);
}

// Logs one line for the whole record. FitToLength has gathered texts such as "upSpeed has 8,
// upSusp has 8", and an empty text means that every array fitted.
void WarnMisfits(std::string_view key, std::size_t expected, const std::string& misfits) {
  if (misfits.empty()) return;
  Log::Warning("saved progress: the record \"" + std::string(key) + "\" has arrays of another length than " +
               std::to_string(expected) + " (" + misfits +
               "); kept the entries that exist, filled the rest with initial values");
}

// The save functions must return on false, before they touch their buffer. An array that has not
// been sized yet has length 0 and so refuses every index.
bool InRange(int index, std::size_t size, std::string_view operation) {
  if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
  // The size becomes a signed int before 1 is taken off, so an empty array prints as 0..-1 and not
  // as a huge unsigned number.
  Log::Error("SaveLoadManager::" + std::string(operation) + ": index " + std::to_string(index) +
             " is outside 0.." + std::to_string(static_cast<int>(size) - 1) + "; nothing saved");
  return false;
}

}  // namespace

// The load buffers get initial values as well, so a LoadData that finds no record still has arrays
// to give the garage.
void SaveLoadManager::Start() {
  data.UpgradeInit(RecordSizes::kCars);
  dataLoad.UpgradeInit(RecordSizes::kCars);
  stage.StageInit();
  stageLoad.StageInit();
  achievs.AchievsInit();
  achievsLoad.AchievsInit();
}

// The values replace what the car had; they are totals, not increments. The other cars are written
// as the buffer holds them, so a car not yet saved in this scene is stored with zeros.
void SaveLoadManager::SaveUpgrade(int carID, int valSpeed, float valSusp, float valTire, float valBoost, int valTank,
                                  int valRec, int valDef, int valGun) {
  // The length of upSpeed stands for all eight arrays, because UpgradeInit gives them the same
  // count.
  if (!InRange(carID, data.upSpeed.size(), "SaveUpgrade")) return;
  const auto car = static_cast<std::size_t>(carID);
  data.upSpeed[car] = valSpeed;
  data.upSusp[car] = valSusp;
  data.upTire[car] = valTire;
  data.upBoost[car] = valBoost;
  data.upTank[car] = valTank;
  data.upRecovery[car] = valRec;
  data.upDefence[car] = valDef;
  data.upWeapon[car] = valGun;
  WriteRecord(PrefKeys::kData, data);
}

// Passing false locks an entry again. For entry 0 this does not last: CheckStages turns it back to
// true on the next load.
void SaveLoadManager::SaveStage(int st, bool val) {
  if (!InRange(st, stage.road.size(), "SaveStage")) return;
  stage.road[static_cast<std::size_t>(st)] = val;
  WriteRecord(PrefKeys::kDataStage, stage);
}

// The value replaces the stored count and is not added to it. Callers must pass 0..3, since
// CheckAchievs turns any other count into 0 on the next load.
void SaveLoadManager::SaveAchiev(int id, int val) {
  if (!InRange(id, achievs.achVal.size(), "SaveAchiev")) return;
  achievs.achVal[static_cast<std::size_t>(id)] = val;
  WriteRecord(PrefKeys::kDataAchievs, achievs);
}

void SaveLoadManager::LoadData() {
  if (std::optional<::SaveData> stored = ReadRecord<::SaveData>(PrefKeys::kData)) {
    ::SaveData initial;
    initial.UpgradeInit(RecordSizes::kCars);
    std::string misfits;
    // Entries filled in here are 0, which is a valid level in every upgrade table, so
    // CheckUpgrades below does not report them a second time.
    FitToLength(stored->upSpeed, initial.upSpeed, "upSpeed", misfits);
    FitToLength(stored->upSusp, initial.upSusp, "upSusp", misfits);
    FitToLength(stored->upTire, initial.upTire, "upTire", misfits);
    FitToLength(stored->upBoost, initial.upBoost, "upBoost", misfits);
    FitToLength(stored->upTank, initial.upTank, "upTank", misfits);
    FitToLength(stored->upRecovery, initial.upRecovery, "upRecovery", misfits);
    FitToLength(stored->upDefence, initial.upDefence, "upDefence", misfits);
    FitToLength(stored->upWeapon, initial.upWeapon, "upWeapon", misfits);
    WarnMisfits(PrefKeys::kData, RecordSizes::kCars, misfits);
    // A value no purchase gives (a negative speed would drive the car backwards).
    StoredValues::CheckUpgrades(*stored, PrefKeys::kData);

    // The vectors are moved out, so `stored` has no usable values after this block.
    dataLoad.upSusp = MakeSharedArray(std::move(stored->upSusp));
    dataLoad.upSpeed = MakeSharedArray(std::move(stored->upSpeed));
    dataLoad.upTire = MakeSharedArray(std::move(stored->upTire));
    dataLoad.upBoost = MakeSharedArray(std::move(stored->upBoost));
    dataLoad.upTank = MakeSharedArray(std::move(stored->upTank));
    dataLoad.upRecovery = MakeSharedArray(std::move(stored->upRecovery));
    dataLoad.upDefence = MakeSharedArray(std::move(stored->upDefence));
    dataLoad.upWeapon = MakeSharedArray(std::move(stored->upWeapon));
  }
  // Runs with or without a record, and is skipped in scenes with no garage linked. Only the
  // pointers are copied, which is what makes both sides see the same elements.
  if (Upgrade* garage = upgrade.get()) {
    garage->upSpeed = dataLoad.upSpeed;
    garage->upSusp = dataLoad.upSusp;
    garage->upTire = dataLoad.upTire;
    garage->upBoost = dataLoad.upBoost;
    garage->upTank = dataLoad.upTank;
    garage->upRecovery = dataLoad.upRecovery;
    garage->upDefence = dataLoad.upDefence;
    garage->upWeapon = dataLoad.upWeapon;
  }
}

void SaveLoadManager::LoadStage() {
  if (std::optional<::SaveStage> stored = ReadRecord<::SaveStage>(PrefKeys::kDataStage)) {
    ::SaveStage initial;
    initial.StageInit();
    std::string misfits;
    FitToLength(stored->road, initial.road, "road", misfits);
    WarnMisfits(PrefKeys::kDataStage, RecordSizes::kRoad, misfits);
    StoredValues::CheckStages(*stored, PrefKeys::kDataStage);
    stageLoad.road = std::move(stored->road);
  } else {
    // Resets what an earlier load left behind. LoadData differs here: it keeps its old arrays when
    // there is no record.
    stageLoad.StageInit();
  }
}

void SaveLoadManager::LoadAchievs() {
  // Declared outside the block because the list filling below needs to know whether a record was
  // found.
  std::optional<::SaveAchievs> stored = ReadRecord<::SaveAchievs>(PrefKeys::kDataAchievs);
  if (stored) {
    ::SaveAchievs initial;
    initial.AchievsInit();
    std::string misfits;
    FitToLength(stored->achKey, initial.achKey, "achKey", misfits);
    FitToLength(stored->achVal, initial.achVal, "achVal", misfits);
    WarnMisfits(PrefKeys::kDataAchievs, RecordSizes::kAchievements, misfits);
    StoredValues::CheckAchievs(*stored, PrefKeys::kDataAchievs);
    achievsLoad.achKey = std::move(stored->achKey);
    achievsLoad.achVal = std::move(stored->achVal);
  }

  // Tested only after the record is read, so achievsLoad is up to date even when no list can be
  // filled.
  Achievements* collection = achCollection.get();
  if (collection == nullptr) {
    Log::Warning("SaveLoadManager::LoadAchievs: no Achievements component linked; the achievement list is not filled");
    return;
  }
  // Emptied and refilled, never appended to: a second load in the same scene must
  // still leave one entry per achievement.
  collection->achievs.clear();
  for (std::size_t id = 0; id < collection->achievements.size(); ++id) {
    // `stored` only answers whether a record existed; its arrays were moved away above. Without a
    // record the count is 0 even if achievsLoad still holds numbers from an earlier load.
    const int parts = stored ? achievsLoad.achVal[id] : 0;
    collection->achievs.emplace_back(&collection->achievements[id], parts);
  }
}

void SaveLoadManager::ResetClassWideState() {
  nextStage = false;
}
