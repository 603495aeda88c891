#pragma once

#include <string_view>

// The operating system's language, as far as the game cares: every language it
// has texts for, the neighbours that get one of those, and a few more so that a
// log can say what the device asked for.
enum class SystemLanguage {
  Unknown,
  English,
  French,
  German,
  Italian,
  Japanese,
  Polish,
  Portuguese,
  Russian,
  Spanish,
  Ukrainian,
  Belarusian,
  Chinese,
  Korean,
  Arabic,
  Czech,
  Danish,
  Dutch,
  Finnish,
  Greek,
  Hebrew,
  Hungarian,
  Indonesian,
  Norwegian,
  Romanian,
  Slovak,
  Swedish,
  Thai,
  Turkish,
  Vietnamese,
};

// The language of the running system: the override when one is set, else the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (the order
// POSIX gives them), read at every call.
SystemLanguage GetSystemLanguage();

// The language of a POSIX locale name or a bare language code: "ru_RU.UTF-8",
// "pt_BR", "de", "uk_UA.utf8@euro", "zh-Hant". "C", "POSIX", an empty name and
// codes the game does not list are Unknown.
SystemLanguage ParseSystemLanguage(std::string_view localeName);

// Makes GetSystemLanguage answer as if the system were set to `localeName` (any
// form ParseSystemLanguage reads). The headless driver's --lang uses it so that a
// script runs the same on every machine. An empty name removes the override.
void SetSystemLanguageOverride(std::string_view localeName);
void ClearSystemLanguageOverride();

// "Russian", "Unknown": for log lines.
std::string_view SystemLanguageName(SystemLanguage language);
