/*
 * Keeps one language index that addresses both the game's own texts and the localization service's
 * list of locales. Awake settles the index from the player's stored choice or the system language.
 * Start then launches SetLanguage, which waits for the service and selects the locale at that
 * index. Choose changes the index while the game runs and stores the choice as a language code,
 * which ChosenIndex turns back into an index in a later scene.
 */
#include "menu/Localization.h"

#include <string>
#include <vector>

#include "common/Log.h"
#include "platform/text/LocalizationService.h"
#include "persistence/PrefKeys.h"
#include "platform/store/PlayerPrefs.h"

Instance<Localization> Localization::instance;
int Localization::currentLanguage = 0;

int Localization::LanguageIndexFor(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian:
    case SystemLanguage::Belarusian: return 7;
    case SystemLanguage::English: return 0;
    case SystemLanguage::French: return 1;
    case SystemLanguage::German: return 2;
    case SystemLanguage::Italian: return 3;
    case SystemLanguage::Japanese: return 4;
    case SystemLanguage::Polish: return 5;
    case SystemLanguage::Portuguese: return 6;
    case SystemLanguage::Spanish: return 8;
    default: return 0;
  }
}

void Localization::Awake() {
  if (!instance.Publish(this)) return;
  if (PlayerPrefs::HasKey("Language")) return;
  // A language the player chose in the settings wins over the system's.
  if (const int chosen = ChosenIndex(); chosen >= 0) {
    // Returning here keeps the system language from overwriting the player's choice below.
    currentLanguage = chosen;
    return;
  }
  currentLanguage = LanguageIndexFor(GetSystemLanguage());
}

int Localization::ChosenIndex() {
  if (!PlayerPrefs::HasKey(PrefKeys::kLanguageChoice)) return -1;
  const std::string code = PlayerPrefs::GetString(PrefKeys::kLanguageChoice);
  // The stored value is a code, so its position in kLanguageCodes gives the index. A code that
  // matches no entry counts as no choice, and Awake falls back to the system language.
  for (int i = 0; i < kLanguageCount; ++i) {
    if (code == kLanguageCodes[static_cast<std::size_t>(i)]) return i;
  }
  Log::Warning("stored language \"" + code + "\" is not one of the game's; using the system language");
  return -1;
}

void Localization::Choose(int index) {
  if (index < 0 || index >= kLanguageCount) return;
  currentLanguage = index;
  PlayerPrefs::SetString(PrefKeys::kLanguageChoice, kLanguageCodes[static_cast<std::size_t>(index)]);
  PlayerPrefs::Save();
  LocalizationService& service = LocalizationService::Get();
  const std::vector<std::string>& locales = service.AvailableLocales();
  // With a list shorter than the index the service keeps its locale, while the index and the
  // stored code have already changed.
  if (index < static_cast<int>(locales.size())) service.SelectLocale(locales[static_cast<std::size_t>(index)]);
}

void Localization::Start() { StartSequence(SetLanguage()); }

Sequence Localization::SetLanguage() {
  LocalizationService& service = LocalizationService::Get();
  co_await WaitFor(service.Initialization());
  const std::vector<std::string>& locales = service.AvailableLocales();
  // The index is read after the wait, so a choice made during the initialisation is the one
  // applied.
  if (currentLanguage < 0 || currentLanguage >= static_cast<int>(locales.size())) {
    Log::Warning("language index " + std::to_string(currentLanguage) + " has no locale among " +
                 std::to_string(locales.size()));
    co_return;
  }
  service.SelectLocale(locales[static_cast<std::size_t>(currentLanguage)]);
}

void Localization::ResetClassWideState() {
  currentLanguage = 0;
}
