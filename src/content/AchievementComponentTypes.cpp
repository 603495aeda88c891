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

// "key": [name, name, name]: the component T on each named object, by position.
template <class T, std::size_t N>
void ResolveEach(const SceneFields& fields, const char* key, SceneBuildContext& context,
                 std::array<Ref<T>, N>& targets) {
  std::vector<std::string> names;
  fields.Read(key, names);
  if (names.size() > N) fields.Warn(key, "at most as many names as the component has places");
  const std::string owner = fields.owner();
  for (std::size_t i = 0; i < names.size() && i < N; ++i) {
    if (names[i].empty()) continue;
    context.AfterBuild([&context, &target = targets[i], name = names[i], owner] {
      GameObject* object = context.FindObject(name);
      T* component = object ? object->GetComponent<T>() : nullptr;
      if (!component) SceneBuildContext::WarnMissing(owner, name);
      target.Reset(component);
    });
  }
}

// "key": [[r, g, b(, a)], ...]: colours by position; absent entries keep theirs.
template <std::size_t N>
void ReadColors(const SceneFields& fields, const char* key, std::array<Color, N>& colors) {
  const nlohmann::json* list = fields.Raw(key);
  if (!list) return;
  if (!list->is_array()) {
    fields.Warn(key, "a list of [r, g, b] or [r, g, b, a]");
    return;
  }
  for (std::size_t i = 0; i < list->size() && i < N; ++i) {
    const nlohmann::json& entry = (*list)[i];
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool numbers = entry.is_array() && (entry.size() == 3 || entry.size() == 4);
    for (std::size_t c = 0; numbers && c < entry.size(); ++c) numbers = DataFile::ToFloat(entry[c], channels[c]);
    if (!numbers) {
      fields.Warn(key, "a list of [r, g, b] or [r, g, b, a]");
      continue;
    }
    colors[i] = {channels[0], channels[1], channels[2], channels[3]};
  }
}

// {"type": "Achievements", "achievEarn": notice object, "audioSource": object with
//  the earned sound, "totalAchievs": label, "earnSeconds": 4, and for the screens
//  "achievMain", "achievParts", "achievDescription", "back" (objects),
//  "totalAchievCount" (label), "achQuantity"; "saveLoadManager" and "championship"
//  default to the scene's own}. The definitions come from data/achievements.
void MakeAchievements(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Achievements& achievements = object.AddComponent<Achievements>();
  const AchievementData::Definitions& definitions = AchievementData::Default();
  achievements.achievements = definitions.achievements;
  achievements.defined = definitions.defined;
  context.ResolveComponent(fields, "saveLoadManager", achievements.saveLoadManager);
  context.ResolveComponent(fields, "championship", achievements.championship);
  context.ResolveObject(fields, "achievEarn", achievements.achievEarn);
  fields.Read("earnSeconds", achievements.earnSeconds);
  context.ResolveComponent(fields, "totalAchievs", achievements.totalAchievs);
  context.ResolveComponent(fields, "audioSource", achievements.audioSource);
  fields.Read("achQuantity", achievements.achQuantity);
  context.ResolveComponent(fields, "totalAchievCount", achievements.totalAchievCount);
  context.ResolveObject(fields, "achievParts", achievements.achievParts);
  context.ResolveObject(fields, "achievDescription", achievements.achievDescription);
  context.ResolveObject(fields, "achievMain", achievements.achievMain);
  context.ResolveObject(fields, "back", achievements.back);
}

void MakeAchSlot(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  AchSlot& slot = object.AddComponent<AchSlot>();
  context.ResolveComponent(fields, "achName", slot.achName);
  context.ResolveComponent(fields, "comPart", slot.comPart);
  ResolveEach(fields, "star", context, slot.star);
  ReadColors(fields, "colorText", slot.colorText);
  context.ResolveObject(fields, "achievParts", slot.achievParts);
  context.ResolveObject(fields, "achievementsMain", slot.achievementsMain);
  context.ResolveObject(fields, "back", slot.back);
  context.ResolveObject(fields, "achievements", slot.achievements);
  ResolveEach(fields, "partSlot", context, slot.partSlot);
}

void MakePartSlot(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  PartSlot& slot = object.AddComponent<PartSlot>();
  context.ResolveComponent(fields, "partSlotName", slot.partSlotName);
  context.ResolveComponent(fields, "comp", slot.comp);
  context.ResolveComponent(fields, "points", slot.points);
  ReadColors(fields, "colorText", slot.colorText);
  context.ResolveObject(fields, "achievParts", slot.achievParts);
  context.ResolveObject(fields, "achievDescription", slot.achievDescription);
}

}  // namespace

void RegisterAchievementComponents(ComponentRegistry& registry) {
  registry.Register("Achievements", MakeAchievements);
  registry.Register("AchSlot", MakeAchSlot);
  registry.Register("PartSlot", MakePartSlot);
}
