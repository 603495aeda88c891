#pragma once

#include <array>
#include <string_view>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/system/SystemLanguage.h"

// Chooses the language of the whole program from the system language, once per
// scene that carries one, and switches the localization service to it.
class Localization final : public Component {
 public:
  static Instance<Localization> instance;
  // The language index every LocalizedText is read with: 0 English, 1 French,
  // 2 German, 3 Italian, 4 Japanese, 5 Polish, 6 Portuguese, 7 Russian, 8 Spanish.
  static int currentLanguage;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // The index whose texts a device in `language` reads. Ukrainian and Belarusian
  // devices get Russian; every language without texts of its own gets English.
  static int LanguageIndexFor(SystemLanguage language);

  // The index of the language the player chose and the store keeps; -1 for none.
  static int ChosenIndex();
  // The player picks a language: it becomes the index now, the store keeps it for
  // the next start, and the localization service switches the scene's texts.
  static void Choose(int index);

  // Publishes this one unless a live one is published. The published one sets
  // currentLanguage from the language the player chose, else from the system
  // language, unless the store holds "Language", in which case the index keeps
  // the value it has.
  void Awake() override;
  // Every Localization, published or not, starts SetLanguage here.
  void Start() override;

  // Waits for the localization service to finish its initialisation, then selects
  // the locale at position currentLanguage of its list.
  Sequence SetLanguage();
};
