/*
 * Registers the achievement component types, pairing each field name with the member it fills. The
 * field lists are generic lambdas over a visitor v, so they say what the fields are and leave the
 * handling to the visitor. Achievements also gets UseDefinitions, because its definitions are
 * taken from the table AchievementData loads and not from scene fields.
 */
#include "content/AchievementComponentTypes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "achievements/AchSlot.h"
#include "achievements/Achievements.h"
#include "achievements/PartSlot.h"
#include "content/AchievementData.h"
#include "platform/data/DataFile.h"
#include "content/ComponentRegistry.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

namespace {

// The definitions come from data/achievements, not from the scene.
void UseDefinitions(Achievements& achievements, const SceneFields&, SceneBuildContext&) {
  // The first call reads the definition files; later calls return the same table.
  const AchievementData::Definitions& definitions = AchievementData::Default();
  achievements.achievements = definitions.achievements;
  // Must go along with the definitions: an entry that was refused may be partly filled, and only
  // this flag tells it from a good one.
  achievements.defined = definitions.defined;
}

}  // namespace

void RegisterAchievementComponents(ComponentRegistry& registry) {
  // "saveLoadManager" and "championship" default to the scene's own.
  registry.Add<Achievements>(
      "Achievements",
      [](Achievements& c, auto& v) {
        v("saveLoadManager", c.saveLoadManager);
        v("championship", c.championship);
        v("achievEarn", c.achievEarn);  // the notice object
        v("earnSeconds", c.earnSeconds);
        v("totalAchievs", c.totalAchievs);
        v("audioSource", c.audioSource);  // the earned sound
        v("achQuantity", c.achQuantity);
        v("totalAchievCount", c.totalAchievCount);
        v("achievParts", c.achievParts);
        v("achievDescription", c.achievDescription);
        v("achievMain", c.achievMain);
        v("back", c.back);
      },
      UseDefinitions);
  // Field names belong to their own type: colorText and achievParts appear here and in PartSlot,
  // each bound to that component's member.
  registry.Add<AchSlot>("AchSlot", [](AchSlot& c, auto& v) {
    v("achName", c.achName);
    v("comPart", c.comPart);
    v("star", c.star);
    v("colorText", c.colorText);
    v("achievParts", c.achievParts);
    v("achievementsMain", c.achievementsMain);
    v("back", c.back);
    v("achievements", c.achievements);
    v("partSlot", c.partSlot);
  });
  registry.Add<PartSlot>("PartSlot", [](PartSlot& c, auto& v) {
    v("partSlotName", c.partSlotName);
    v("comp", c.comp);
    v("points", c.points);
    v("colorText", c.colorText);
    v("achievParts", c.achievParts);
    v("achievDescription", c.achievDescription);
  });
}
