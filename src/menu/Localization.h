#pragma once

#include "common/Sequence.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SystemLanguage.h"

// Chooses the language of the whole program from the system language, once per
// scene that carries one, and switches the localization service to it.
class Localization final : public Component {
 public:
  static Instance<Localization> instance;
  // The language index every LocalizedText is read with: 0 English, 1 French,
  // 2 German, 3 Italian, 4 Japanese, 5 Polish, 6 Portuguese, 7 Russian, 8 Spanish.
  static int currentLanguage;

  // The index whose texts a device in `language` reads. Ukrainian and Belarusian
  // devices get Russian; every language without texts of its own gets English.
  static int LanguageIndexFor(SystemLanguage language);

  // Publishes this one unless a live one is published. The published one sets
  // currentLanguage from the system language, unless the store holds "Language",
  // in which case the index keeps the value it has.
  void Awake() override;
  // Every Localization, published or not, starts SetLanguage here.
  void Start() override;

  // Waits for the localization service to finish its initialisation, then selects
  // the locale at position currentLanguage of its list.
  Sequence SetLanguage();
};
