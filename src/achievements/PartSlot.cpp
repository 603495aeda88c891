/*
 * Shows the description of one part with the player's progress towards it. AchSlot::OpenParts has
 * to fill the slot first: the name, word and points are copied from the slot's own labels, while
 * the progress is read from the store at the press.
 */
#include "achievements/PartSlot.h"

#include <algorithm>
#include <cstddef>

#include "achievements/AchievWords.h"
#include "common/Log.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

PartSlot::PartSlot()
    : done(AchievWords::kDone),
      of{"of", "sur", "von", "di", "/", "z", "de", "из", "de"},
      easy(AchievWords::kEasy),
      normal(AchievWords::kNormal),
      hard(AchievWords::kHard) {
  for (int i = 0; i < 3; ++i) {
    RegisterMethod("OpenDescription(" + std::to_string(i) + ")", [this, i] { OpenDescription(i); });
  }
}

void PartSlot::OpenDescription(int i) {
  if (i < 0 || i >= static_cast<int>(target.size())) {
    Log::Warning(gameObject().name + ": PartSlot has no part " + std::to_string(i));
    return;
  }
  const auto part = static_cast<std::size_t>(i);
  const int lang = Localization::currentLanguage;
  // The parts of an achievement share one stored value, capped here at the part's target. With 60
  // stored and targets 10, 50 and 100, they show 10 of 10, 50 of 50 and 60 of 100.
  curValue = std::min(target[part], PlayerPrefs::GetInt(PrefKeys::Achiev(id)));

  GameObject* panel = achievDescription.get();
  if (panel) {
    panel->SetActive(true);
    const auto label = [panel](int child) -> Text* {
      if (child >= panel->transform().childCount()) return nullptr;
      return panel->transform().GetChild(child)->gameObject().GetComponent<Text>();
    };
    if (Text* name = label(0)) name->text = partSlotName ? partSlotName->text : std::string();
    if (Text* word = label(1)) {
      word->text = comp ? comp->text : std::string();
      // A single part sits in slot 0 but bears the word from normal, hence entry 1 and not entry
      // 0.
      word->color = colorText[single ? 1 : part];
    }
    if (Text* shownPoints = label(3)) shownPoints->text = points ? points->text : std::string();
    if (Text* description = label(4)) description->text = achDescription[part];
    if (Text* progress = label(5)) {
      progress->text = done[lang] + std::to_string(curValue) + " " + of[lang] + " " + std::to_string(target[part]);
    }
  }
  // Achievements::Back tells the open level by this panel being inactive.
  if (achievParts) achievParts->SetActive(false);
}
