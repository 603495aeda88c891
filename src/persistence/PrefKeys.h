#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preference store, in one place, so that a
// writer and its readers cannot drift apart by a letter ("Destroies" is spelt so
// in stored saves and must stay so). Absent keys read as 0, 0.0 or "".
// Numbered keys are the word followed by the decimal number, no separator.
namespace PrefKeys {

// JSON records written and read by SaveLoadManager.
inline constexpr std::string_view kData = "Data";
inline constexpr std::string_view kDataStage = "DataStage";
inline constexpr std::string_view kDataAchievs = "DataAchievs";

// Money, cars and rewards.
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kCar = "Car";  // int: id of the selected car
inline constexpr std::string_view kSecondCar = "SecondCar";
inline constexpr std::string_view kIndexCar = "IndexCar";
inline constexpr std::string_view kX2Money = "X2Money";

// Map, stages and race results.
inline constexpr std::string_view kCurrentMap = "CurrentMap";      // one-based, 1..6
inline constexpr std::string_view kCurrentStage = "CurrentStage";  // one-based, 1..3
inline constexpr std::string_view kRecordDistance = "RecordDistance";
inline constexpr std::string_view kDistance = "Distance";
inline constexpr std::string_view kTotalDistance = "TotalDistance";
inline constexpr std::string_view kZombieRaceKill = "ZombieRaceKill";
inline constexpr std::string_view kDestroies = "Destroies";
inline constexpr std::string_view kCheckPoint = "CheckPoint";
inline constexpr std::string_view kGameDone = "GameDone";
inline constexpr std::string_view kFirstDone = "FirstDone";
inline constexpr std::string_view kOrder = "Order";
inline constexpr std::string_view kRuletSpins = "RuletSpins";  // int: free spins of the lucky wheel left

// Achievements and lifetime counters.
inline constexpr std::string_view kAchievements = "Achievements";
inline constexpr std::string_view kTotalAchievs = "TotalAchievs";
inline constexpr std::string_view kTotalAchievCount = "TotalAchievCount";
inline constexpr std::string_view kTrickCount = "TrickCount";
inline constexpr std::string_view kTotalExplode = "TotalExplode";
inline constexpr std::string_view kTotalDestroy = "TotalDestroy";
inline constexpr std::string_view kTotalRandomBox = "TotalRandomBox";
inline constexpr std::string_view kFlameCount = "FlameCount";
inline constexpr std::string_view kBombCount = "BombCount";
inline constexpr std::string_view kTotalZombie = "TotalZombie";

// Settings and profile.
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kPP = "PP";
inline constexpr std::string_view kPlayerName = "PlayerName";
inline constexpr std::string_view kProfile = "Profile";
inline constexpr std::string_view kCountry = "Country";
// string: the secret the rating server gave with the profile; sent with every
// save of the name and never shown, printed or logged.
inline constexpr std::string_view kPlayerKey = "PlayerKey";
// int: the newest rating not yet accepted by the server, sent again later.
inline constexpr std::string_view kPendingRating = "PendingRating";
inline constexpr std::string_view kLanguage = "Language";  // presence only
// string: the locale code ("it") the player chose in the settings; absent: the system's.
inline constexpr std::string_view kLanguageChoice = "LanguageChoice";

// The string values some keys hold; readers compare with these.
inline constexpr std::string_view kYes = "Yes";        // "Car2".."Car10", "GameDone", "FirstDone", "Profile"
inline constexpr std::string_view kAccept = "Accept";  // "PP"

// Words of the numbered keys.
inline constexpr std::string_view kAchievPrefix = "Achiev";
inline constexpr std::string_view kTimeRecPrefix = "TimeRec";
inline constexpr std::string_view kTimeRecordPrefix = "TimeRecord";
inline constexpr std::string_view kAchTimePrefix = "AchTime";
inline constexpr std::string_view kRandomBoxPrefix = "RandomBox";
inline constexpr std::string_view kCarPrefix = "Car";

inline std::string Numbered(std::string_view word, int number) {
  return std::string(word) + std::to_string(number);
}

// int: progress of achievement id 0..23.
inline std::string Achiev(int id) { return Numbered(kAchievPrefix, id); }
// The per-stage keys, n from StageNumber. float: best completion time in seconds.
inline std::string TimeRec(int n) { return Numbered(kTimeRecPrefix, n); }
// string: that best time as the race displayed it.
inline std::string TimeRecord(int n) { return Numbered(kTimeRecordPrefix, n); }
// int: the time points the best time earned.
inline std::string AchTime(int n) { return Numbered(kAchTimePrefix, n); }
// int 1: box effect n 0..12 has been received.
inline std::string RandomBox(int n) { return Numbered(kRandomBoxPrefix, n); }
// string "Yes": bought cars. n is the car id + 1, so "Car2".."Car10"; not to be
// confused with "Car" alone, the selected car.
inline std::string Car(int n) { return Numbered(kCarPrefix, n); }

// The number n of the per-stage keys, from the one-based map and stage the menu
// stores ("CurrentMap", "CurrentStage"). Equals the stage's linear index on maps
// 1 to 5; map 6 gives 15, 16 and 17, and 13 and 14 never occur. The race, which
// counts map and stage from zero, gets the same n as StageNumber(map + 1, stage + 1).
constexpr int StageNumber(int map, int stage) { return 3 * (map - 1) + (stage - 1); }

}  // namespace PrefKeys
