/*
 * Reads and writes one text per language by index; a bad index reads English but writes nothing.
 */
#include "common/LocalizedText.h"

LocalizedText LocalizedText::SameInEveryLanguage(std::string_view text) {
  LocalizedText table;
  for (auto& entry : table.entries_) entry = text;
  return table;
}

const std::string& LocalizedText::operator[](int language) const {
  // Tested before the cast, which would turn -1 into a huge index.
  if (language < 0 || language >= kLanguageCount) return entries_[0];
  return entries_[static_cast<std::size_t>(language)];
}

void LocalizedText::SetEntry(int language, std::string text) {
  if (language < 0 || language >= kLanguageCount) return;
  entries_[static_cast<std::size_t>(language)] = std::move(text);
}
