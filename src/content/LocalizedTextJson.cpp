/*
 * Turns a JSON value into a LocalizedText, accepting one string for all languages or an array with
 * one string per language. The SceneFields overload finds the value by key and passes it to the
 * JSON overload, which does the checking. Faulty arrays are repaired and reported, while a value
 * of another kind leaves the caller's table alone.
 */
#include "content/LocalizedTextJson.h"

#include <string>
#include <vector>

#include "common/Log.h"

bool ReadLocalizedText(const nlohmann::json& value, std::string_view owner, LocalizedText& table) {
  if (value.is_string()) {
    table = LocalizedText::SameInEveryLanguage(value.get<std::string>());
    return true;
  }
  if (!value.is_array()) {
    Log::Warning(std::string(owner) + ": a text table should be an array of " + std::to_string(kLanguageCount) +
               " strings (en fr de it ja pl pt ru es) or one string; keeping the default");
    return false;
  }

  // With 3 entries out of 9, languages 3 to 8 get entry 0 and one problem is noted; with 11, the
  // loop stops at 9 and never reads the last two.
  const int given = static_cast<int>(value.size());
  std::vector<std::string> problems;
  if (given != kLanguageCount) {
    problems.push_back("it has " + std::to_string(given) + " entries instead of " + std::to_string(kLanguageCount) +
                       (given < kLanguageCount ? ", the missing languages show entry 0" : ", the extra ones are ignored"));
  }

  // Stays empty when the array is empty or entry 0 is not a string, and the languages that fall
  // back to it are then blank.
  std::string first;
  if (given > 0 && value[0].is_string()) first = value[0].get<std::string>();
  LocalizedText read;
  for (int language = 0; language < kLanguageCount; ++language) {
    // Must come before the indexing below, since reading a const JSON array past its end is
    // undefined behaviour.
    if (language >= given) {
      read.SetEntry(language, first);
      continue;
    }
    const auto& entry = value[static_cast<std::size_t>(language)];
    if (entry.is_string()) {
      read.SetEntry(language, entry.get<std::string>());
    } else {
      problems.push_back("entry " + std::to_string(language) + " is not a string and shows entry 0");
      read.SetEntry(language, first);
    }
  }

  // Problems are gathered first so that one table gives one warning line, however many entries are
  // wrong.
  if (!problems.empty()) {
    std::string line = std::string(owner) + ": text table is wrong: ";
    for (std::size_t i = 0; i < problems.size(); ++i) line += (i == 0 ? "" : "; ") + problems[i];
    Log::Warning(line);
  }
  table = std::move(read);
  return true;
}

void ReadLocalizedText(const SceneFields& fields, const char* key, LocalizedText& table) {
  const nlohmann::json* value = fields.Raw(key);
  // An absent key is normal and passes without a warning.
  if (!value) return;
  ReadLocalizedText(*value, fields.owner() + ": scene value \"" + key + "\"", table);
}
