/*
 * Carries one row of the achievement list over into the parts panel.
 * Achievements::ShowAchievements has to fill the row's id, points and stars first; a press then
 * makes OpenParts read the definition and the parts earned from the shared Achievements component
 * and copy texts, targets and points into the part slots. PartSlot::OpenDescription later works
 * from those copies, so a slot shows what the last opened row left in it.
 */
#include "achievements/AchSlot.h"

#include <cstddef>
#include <string>

#include "achievements/AchievWords.h"
#include "achievements/Achievements.h"
#include "achievements/PartSlot.h"
#include "common/Log.h"
#include "menu/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr Color kEarned{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kNotEarned{0.7f, 0.7f, 0.7f, 1.0f};

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Show(Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

AchSlot::AchSlot()
    : easy(AchievWords::kEasy), normal(AchievWords::kNormal) {
  RegisterMethod("OpenParts", [this] { OpenParts(); });
}

void AchSlot::OpenParts() {
  Achievements* owner = achievements ? achievements->GetComponent<Achievements>() : nullptr;
  if (!owner || id < 0 || static_cast<std::size_t>(id) >= owner->achievements.size()) {
    Log::Warning(gameObject().name + ": AchSlot has no achievements to open achievement " + std::to_string(id));
    return;
  }
  const AchievClass& def = owner->achievements[static_cast<std::size_t>(id)];
  // The list of parts earned can be shorter than the definitions, as before it is loaded; an
  // achievement beyond its end counts as 0 earned.
  const int earned = static_cast<std::size_t>(id) < owner->achievs.size()
                         ? owner->achievs[static_cast<std::size_t>(id)].second
                         : 0;
  const int lang = Localization::currentLanguage;
  const std::string name = achName ? achName->text : def.achievName[lang];

  SetActive(achievParts, true);
  SetActive(back, true);

  // A row whose second star is off is a single-part achievement.
  const bool single = !star[1] || !star[1]->enabled();
  if (single) {
    if (partSlot[0]) partSlot[0]->gameObject().SetActive(true);
    if (partSlot[1]) partSlot[1]->gameObject().SetActive(false);
    if (partSlot[2]) partSlot[2]->gameObject().SetActive(false);
    if (PartSlot* slot = partSlot[0].get()) {
      Show(slot->partSlotName, name);
      Show(slot->points, std::to_string(points[0]));
      slot->achDescription[0] = def.description1[lang];
      slot->target[0] = def.part1;
      if (slot->comp) {
        slot->comp->text = normal[lang];
        slot->comp->color = colorText[1];
      }
      slot->single = true;
      slot->id = id;
      if (slot->partSlotName) slot->partSlotName->color = earned == 1 ? kEarned : kNotEarned;
    }
  } else {
    const std::array<const LocalizedText*, 3> descriptions{&def.description1, &def.description2, &def.description3};
    const std::array<int, 3> targets{def.part1, def.part2, def.part3};
    for (std::size_t i = 0; i < partSlot.size(); ++i) {
      PartSlot* slot = partSlot[i].get();
      if (!slot) continue;
      slot->gameObject().SetActive(true);
      Show(slot->partSlotName, name);
      Show(slot->points, std::to_string(points[i]));
      // Slot i takes entry i alone, the index its own OpenDescription(i) must read back.
      slot->achDescription[i] = (*descriptions[i])[lang];
      slot->target[i] = targets[i];
      slot->single = false;
      slot->id = id;
      // Slot 0 also serves single-part achievements, which leave the word from normal in it, so a
      // three-part one has to put easy back. Slots 1 and 2 keep their words.
      if (i == 0 && slot->comp) {
        slot->comp->text = easy[lang];
        slot->comp->color = colorText[0];
      }
      // With 2 parts earned, slots 0 and 1 turn white (2 > 0, 2 > 1) and slot 2 turns grey.
      if (slot->partSlotName) slot->partSlotName->color = earned > static_cast<int>(i) ? kEarned : kNotEarned;
    }
  }
  SetActive(achievementsMain, false);
}
