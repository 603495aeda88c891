#pragma once

#include "persistence/LoadAchievs.h"
#include "persistence/LoadData.h"
#include "persistence/LoadStage.h"
#include "persistence/SaveAchievs.h"
#include "persistence/SaveData.h"
#include "persistence/SaveStage.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Achievements;
class Upgrade;

// Writes and reads the three JSON records of the preference store: upgrades
// ("Data"), unlocked stages ("DataStage") and earned achievement parts
// ("DataAchievs"). One per scene.
//
// The write buffers (data, stage, achievs) start from their initial values in
// every scene and are never filled from the store: each save stores the whole
// buffer, so callers set every entry that is to persist (the garage saves all ten
// cars, the race saves every unlocked index, the achievements every entry).
//
// A stored record that does not parse counts as no record (one error line); one
// whose arrays have other lengths keeps the entries that exist, takes the initial
// values for missing ones, drops extra ones (one warning line). Entries no play
// can give are mended with one warning line (StoredValues::CheckUpgrades and its
// siblings): an upgrade value off its table becomes 0, the first road entry true.
class SaveLoadManager final : public Component {
 public:
  // Qualified: the operations below share these type names.
  ::SaveData data;
  ::LoadData dataLoad;
  ::SaveStage stage;
  ::LoadStage stageLoad;
  ::SaveAchievs achievs;
  ::LoadAchievs achievsLoad;
  // Set only in the scene with the garage.
  Ref<Upgrade> upgrade;
  Ref<Achievements> achCollection;

  // A run just unlocked a new stage; the menu opens the stage window on it and
  // clears the flag. Not stored: it lives only as long as the program.
  static bool nextStage;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // Before every other Start: the car, the zombies, the carousel and the menu read
  // the records from their own Start.
  int StartOrder() const override { return -1000; }
  void Start() override;

  // Values at index carID of the eight arrays, in the order speed, suspension,
  // tire, boost, tank, recovery, defence, weapon; then stores "Data".
  void SaveUpgrade(int carID, int valSpeed, float valSusp, float valTire, float valBoost, int valTank, int valRec,
                   int valDef, int valGun);
  void SaveStage(int st, bool val);
  void SaveAchiev(int id, int val);

  // Without a record dataLoad keeps the arrays it has. Either way the garage, when
  // linked, then shares dataLoad's arrays.
  void LoadData();
  // Without a record only road entry 0 is unlocked.
  void LoadStage();
  // Refills the achievement list with exactly one entry per achievement, in id
  // order: the stored parts, or 0 without a record.
  void LoadAchievs();
};
