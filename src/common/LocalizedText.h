#pragma once

#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

// The languages the game speaks, by their locale codes in language-index order:
// 0 English, 1 French, 2 German, 3 Italian, 4 Japanese, 5 Polish, 6 Portuguese,
// 7 Russian, 8 Spanish. This list is the one place that says which languages there
// are and in what order (data/strings/locales.json must list the same codes, and
// the tests say so); adding one is docs/adding-a-language.md. English stays first:
// it is what a missing text falls back to.
inline constexpr auto kLanguageCodes = std::to_array<std::string_view>({"en", "fr", "de", "it", "ja", "pl", "pt", "ru", "es"});
inline constexpr int kLanguageCount = static_cast<int>(kLanguageCodes.size());
static_assert(kLanguageCodes[0] == "en", "English is language 0, the fallback of every missing text");

// One text in every language, in language-index order. A table written in code
// must list exactly kLanguageCount entries: a missing or extra translation is a
// compile error, not a label that shows the wrong language at run time.
//
//   const LocalizedText kPaused{"Paused", "Pause", "Pause", "Pausa", "一時停止",
//                               "Pauza", "Pausado", "Пауза", "Pausa"};
//
// Tables that scene data fills start empty and are set entry by entry
// (content/LocalizedTextJson.h), which is where a wrong count is reported.
class LocalizedText final {
 public:
  LocalizedText() = default;

  template <class... Entries>
    requires(sizeof...(Entries) == kLanguageCount && (std::convertible_to<Entries, std::string_view> && ...))
  LocalizedText(Entries&&... entries) : entries_{std::string(std::string_view(std::forward<Entries>(entries)))...} {}

  // For the few texts that read the same in every language (a player's name, a
  // server's reply).
  static LocalizedText SameInEveryLanguage(std::string_view text);

  // The entry for a language index. An index outside 0..kLanguageCount-1 (a corrupt or future
  // setting) shows the English entry rather than reading past the table.
  const std::string& operator[](int language) const;

  // Used by readers of scene data; an index outside 0..kLanguageCount-1 changes nothing.
  void SetEntry(int language, std::string text);

  bool operator==(const LocalizedText&) const = default;

 private:
  std::array<std::string, kLanguageCount> entries_;
};
