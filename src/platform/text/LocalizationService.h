#pragma once

// The text room (platform/text): words on screen. LocalizationService (below), the
// main class, loads the string tables of each language; FontSet draws text with
// SDL_ttf, each run of a string in the font that has its glyphs; NumberFormat writes numbers as a
// language writes them. SDL_ttf stays inside FontSet.cpp.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/AsyncOperation.h"

// Translates the texts that scenes carry. Each locale has a string table
// <strings>/<code>.json (a JSON object of key to text) and <strings>/locales.json
// lists the locale codes in language-index order (en fr de it ja pl pt ru es), so
// that the language index picks a locale by position. <strings> is
// DataDirectory()/"strings" unless Reset names another folder.
//
// Main thread only. The tables are read on the main thread at the start of the
// first frame after Initialization() is first asked for, and the operation
// completes right then: a timed sequence that waits on it from frame N resumes
// in frame N + 1, on every run alike.
class LocalizationService final {
 public:
  static LocalizationService& Get();

  // Starts the initialisation on the first call; later calls return the same
  // operation. Needs the frame loop to run frames to complete.
  AsyncOperationPtr Initialization();
  bool IsInitialized() const;

  // The locale codes in language-index order. Read at once when asked for before
  // the initialisation has done it: callers never see a half-read list.
  const std::vector<std::string>& AvailableLocales();

  // Empty until a locale is selected.
  const std::string& SelectedLocale() const { return selected_; }
  // Selects one of AvailableLocales() and tells every listener; the same locale
  // again changes nothing, an unknown code is logged and ignored.
  void SelectLocale(std::string_view code);

  // The text for `key` in the selected locale (English while none is selected).
  // Missing there, or its table could not be read: the English text; missing
  // from English too: the key itself, so the gap shows on screen.
  std::string GetText(std::string_view key);

  // Called after every change of the selected locale, in the order added. A
  // listener may add or remove listeners; removed ones are not called again.
  int AddLocaleListener(std::function<void()> listener);
  void RemoveLocaleListener(int id);

  // Back to the state before the first use: nothing read, nothing selected, no
  // listeners. FrameLoop::Reset drops the frame hook of a pending
  // initialisation, so a new session resets both. An empty folder means
  // DataDirectory()/"strings".
  void Reset(std::filesystem::path stringsDirectory = {});

 private:
  LocalizationService() = default;

  void OnFrame(int generation);
  void EnsureLoaded();
  void LoadLocaleList();
  void LoadTable(const std::string& code);
  const std::map<std::string, std::string, std::less<>>* Table(std::string_view code) const;
  void WarnMissingKey(const std::string& code, std::string_view key);
  std::filesystem::path Directory() const;

  std::filesystem::path directory_;
  int generation_ = 0;  // makes the frame hook of an initialisation started before a Reset a no-op
  AsyncOperationPtr initialization_;
  std::uint64_t initializationFrame_ = 0;
  bool loaded_ = false;
  std::vector<std::string> locales_;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
  std::set<std::pair<std::string, std::string>, std::less<>> warnedMissing_;
  std::string selected_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListenerId_ = 1;  // never reused, even across Reset: a stale id removes nothing
};
