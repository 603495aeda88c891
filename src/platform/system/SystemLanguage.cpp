/*
 * Turns a locale name into a SystemLanguage, and a SystemLanguage into its English name.
 * GetSystemLanguage takes the override if one is set, otherwise the first non-empty locale
 * variable, and passes it to ParseSystemLanguage. Parsing and naming share the table kCodes, so a
 * new language needs a row there. A name that matches no row gives Unknown.
 */
#include "platform/system/SystemLanguage.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "common/Log.h"

namespace {

struct LanguageCode {
  std::string_view code;  // ISO 639-1, plus the retired codes old systems still report
  SystemLanguage language;
  std::string_view name;
};

// Codes must be lower case, since only the input is lowered before the comparison. Rows may share
// a language, as "he" and "iw" do; SystemLanguageName returns the name in the first such row, so
// their names should agree.
constexpr LanguageCode kCodes[] = {
    {"en", SystemLanguage::English, "English"},       {"fr", SystemLanguage::French, "French"},
    {"de", SystemLanguage::German, "German"},         {"it", SystemLanguage::Italian, "Italian"},
    {"ja", SystemLanguage::Japanese, "Japanese"},     {"pl", SystemLanguage::Polish, "Polish"},
    {"pt", SystemLanguage::Portuguese, "Portuguese"}, {"ru", SystemLanguage::Russian, "Russian"},
    {"es", SystemLanguage::Spanish, "Spanish"},       {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
    {"be", SystemLanguage::Belarusian, "Belarusian"}, {"zh", SystemLanguage::Chinese, "Chinese"},
    {"ko", SystemLanguage::Korean, "Korean"},         {"ar", SystemLanguage::Arabic, "Arabic"},
    {"cs", SystemLanguage::Czech, "Czech"},           {"da", SystemLanguage::Danish, "Danish"},
    {"nl", SystemLanguage::Dutch, "Dutch"},           {"fi", SystemLanguage::Finnish, "Finnish"},
    {"el", SystemLanguage::Greek, "Greek"},           {"he", SystemLanguage::Hebrew, "Hebrew"},
    {"iw", SystemLanguage::Hebrew, "Hebrew"},         {"hu", SystemLanguage::Hungarian, "Hungarian"},
    {"id", SystemLanguage::Indonesian, "Indonesian"}, {"in", SystemLanguage::Indonesian, "Indonesian"},
    {"nb", SystemLanguage::Norwegian, "Norwegian"},   {"nn", SystemLanguage::Norwegian, "Norwegian"},
    {"no", SystemLanguage::Norwegian, "Norwegian"},   {"ro", SystemLanguage::Romanian, "Romanian"},
    {"sk", SystemLanguage::Slovak, "Slovak"},         {"sv", SystemLanguage::Swedish, "Swedish"},
    {"th", SystemLanguage::Thai, "Thai"},             {"tr", SystemLanguage::Turkish, "Turkish"},
    {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
};

// Holds its own copy of the name. No value means no override, and the environment decides.
std::optional<std::string>& Override() {
  static std::optional<std::string> localeName;
  return localeName;
}

// The first non-empty variable wins even if its language is unknown: with LC_ALL=C and
// LANG=de_DE.UTF-8 the result is "C", and LANG is not looked at.
const char* FirstSetLocaleVariable() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return nullptr;
}

// language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
std::string_view LanguagePart(std::string_view localeName) { return localeName.substr(0, localeName.find_first_of("_.@-")); }

}  // namespace

// "pt_BR.UTF-8" is cut at the underscore to "pt" and gives Portuguese; "EN" is lowered to "en".
// The whole part must match, so "eng" gives Unknown, as does an empty name.
SystemLanguage ParseSystemLanguage(std::string_view localeName) {
  const std::string_view languagePart = LanguagePart(localeName);
  std::string code;
  // Lowered by hand for ASCII letters only, so the result does not depend on the C locale as
  // std::tolower would.
  for (char c : languagePart) code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const auto& entry : kCodes) {
    if (entry.code == code) return entry.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
  if (const auto& forced = Override()) return ParseSystemLanguage(*forced);
  const char* localeName = FirstSetLocaleVariable();
  return localeName ? ParseSystemLanguage(localeName) : SystemLanguage::Unknown;
}

void SetSystemLanguageOverride(std::string_view localeName) {
  if (localeName.empty()) {
    ClearSystemLanguageOverride();
    return;
  }
  // Stored even when the name turns out to be unknown: GetSystemLanguage then returns Unknown and
  // does not fall back to the environment.
  Override() = std::string(localeName);
  // "C" and "POSIX" are a deliberate choice of no language; anything else that
  // reads as Unknown is most likely a typo on the command line.
  const std::string_view languagePart = LanguagePart(localeName);
  // Compares the part as typed: "C.UTF-8" stays quiet, while "c" or "xx" logs the warning.
  if (ParseSystemLanguage(localeName) == SystemLanguage::Unknown && languagePart != "C" && languagePart != "POSIX") {
    Log::Warning("system language \"" + std::string(localeName) +
                 "\" is not a language the game knows; it counts as an unknown language (English texts)");
  }
}

void ClearSystemLanguageOverride() { Override().reset(); }

std::string_view SystemLanguageName(SystemLanguage language) {
  for (const auto& entry : kCodes) {
    if (entry.language == language) return entry.name;
  }
  // Reached for Unknown, which has no row in the table.
  return "Unknown";
}
