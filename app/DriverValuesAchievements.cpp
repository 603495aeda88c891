/*
 * Registers the achievement readers: the two point totals are statics and can be read in any
 * scene, while the parts need the scene's Achievements instance.
 */
#include "DriverValuesAchievements.h"

#include "DriverValues.h"

#include "achievements/Achievements.h"
#include "platform/scene/FrameLoop.h"

void AddAchievementValues(DriverValues& values) {
  values.Add("achiev.points", [](std::string&) { return static_cast<double>(Achievements::achievPoints); });
  values.Add("achiev.timePoints", [](std::string&) { return static_cast<double>(Achievements::achievTimePoints); });
  // Parts earned, as the scene's achievements last loaded them.
  values.Add("achiev.parts", [](std::string& why) -> std::optional<double> {
    const Achievements* achievements = Achievements::instance.get();
    if (!achievements) {
      why = "there are no achievements in scene " + SceneManager::ActiveSceneName();
      return std::nullopt;
    }
    // Adds up the earned parts of each entry, not the number of finished achievements: entries
    // with 2, 0 and 3 earned give 5.
    int parts = 0;
    for (const auto& [definition, earned] : achievements->achievs) parts += earned;
    return static_cast<double>(parts);
  });
}
