/*
 * Reads the locale list and one table of texts per locale, then answers lookups from the selected
 * locale, next from the first locale in the list and finally with the key itself. Loading happens
 * once, in the frame hook that Initialization adds or earlier if a lookup, a selection or a
 * request for the list comes first. The list has to be in place before the tables and the lookups,
 * because its first entry is treated as English throughout. Reset empties this state and raises a
 * generation number, so a hook added before it does nothing.
 */
#include "platform/text/LocalizationService.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "common/LocalizedText.h"
#include "common/Log.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataPaths.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Time.h"

namespace {

// What the game ships; used when locales.json cannot be trusted, because the
// language index must still find each language at its own index.
const std::vector<std::string>& ShippedLocales() {
  static const std::vector<std::string> codes(kLanguageCodes.begin(), kLanguageCodes.end());
  return codes;
}

std::string JoinCodes(const std::vector<std::string>& codes) {
  std::string joined;
  for (const auto& code : codes) joined += (joined.empty() ? "" : " ") + code;
  return joined;
}

// Empty `reason` on success.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, std::string& reason) {
  std::optional<nlohmann::json> parsed = DataFile::ReadJson(path, reason);
  if (!parsed) return {};
  // Callers judge success by `reason` alone, so nothing may be left in it after a good read.
  reason.clear();
  return std::move(*parsed);
}

}  // namespace

LocalizationService& LocalizationService::Get() {
  static LocalizationService service;
  return service;
}

AsyncOperationPtr LocalizationService::Initialization() {
  if (!initialization_) {
    initialization_ = std::make_shared<AsyncOperation>();
    initializationFrame_ = Time::FrameCount();
    // The hook keeps its own copy of the number: once Reset has raised generation_, the two differ
    // and the old hook cannot complete a newer operation.
    const int generation = generation_;
    FrameLoop::Get().AddFrameHook([this, generation] { OnFrame(generation); });
  }
  return initialization_;
}

bool LocalizationService::IsInitialized() const { return initialization_ && initialization_->IsDone(); }

void LocalizationService::OnFrame(int generation) {
  if (generation != generation_ || !initialization_ || initialization_->IsDone()) return;
  // A hook added by another frame hook runs in the same frame; the operation
  // still completes only in a frame after the one that asked for it.
  if (Time::FrameCount() == initializationFrame_) return;
  // Loading comes before completion, so whoever waits on the operation finds the tables ready. If
  // an earlier call already loaded them, this returns at once.
  EnsureLoaded();
  initialization_->Complete();
}

const std::vector<std::string>& LocalizationService::AvailableLocales() {
  EnsureLoaded();
  return locales_;
}

void LocalizationService::SelectLocale(std::string_view code) {
  EnsureLoaded();
  if (std::find(locales_.begin(), locales_.end(), code) == locales_.end()) {
    Log::Warning("no locale \"" + std::string(code) + "\" among " + JoinCodes(locales_) + "; the selected locale stays \"" +
                 selected_ + "\"");
    return;
  }
  if (selected_ == code) return;
  selected_ = std::string(code);

  // Listeners may change listeners_ while they run, so the loop walks a copy of the ids and looks
  // each one up again. With ids 1, 2 and 3, if 1 removes 2 and adds 4, then 2 is skipped, 3 is
  // still called and 4 waits for the next change.
  std::vector<int> ids;
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (int id : ids) {
    auto found = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& entry) { return entry.first == id; });
    if (found == listeners_.end()) continue;
    // A copy: the listener may remove itself while it runs.
    const std::function<void()> listener = found->second;
    listener();
  }
}

std::string LocalizationService::GetText(std::string_view key) {
  EnsureLoaded();
  // front() needs a non-empty list; LoadLocaleList accepts only a list of the shipped length and
  // otherwise uses the shipped one.
  const std::string& english = locales_.front();
  const std::string& code = selected_.empty() ? english : selected_;
  // A table that could not be read was reported once when it was read; its
  // keys are not reported one by one.
  if (const auto* table = Table(code)) {
    if (auto found = table->find(key); found != table->end()) return found->second;
    // When English itself is selected, the second lookup below reports the gap, with the wording
    // for a shown key.
    if (code != english) WarnMissingKey(code, key);
  }
  if (const auto* table = Table(english)) {
    if (auto found = table->find(key); found != table->end()) return found->second;
    WarnMissingKey(english, key);
  }
  return std::string(key);
}

int LocalizationService::AddLocaleListener(std::function<void()> listener) {
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void LocalizationService::RemoveLocaleListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void LocalizationService::Reset(std::filesystem::path stringsDirectory) {
  directory_ = std::move(stringsDirectory);
  ++generation_;
  initialization_.reset();
  initializationFrame_ = 0;
  loaded_ = false;
  locales_.clear();
  tables_.clear();
  warnedMissing_.clear();
  selected_.clear();
  listeners_.clear();
}

std::filesystem::path LocalizationService::Directory() const {
  return directory_.empty() ? DataDirectory() / "strings" : directory_;
}

void LocalizationService::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a missing or broken file is reported once and not tried again until
  // Reset.
  loaded_ = true;
  LoadLocaleList();
  for (const auto& code : locales_) LoadTable(code);
}

void LocalizationService::LoadLocaleList() {
  const auto path = Directory() / "locales.json";
  std::string reason;
  const nlohmann::json list = ReadJsonFile(path, reason);
  std::vector<std::string> codes;
  if (reason.empty()) {
    // A position in the list stands for a language, so a list of another length is refused whole,
    // not padded or trimmed.
    if (!list.is_array() || list.size() != ShippedLocales().size()) {
      reason = "it should be an array of " + std::to_string(ShippedLocales().size()) + " locale codes in language-index order";
    } else {
      for (const auto& entry : list) {
        // The code names the file of its texts: a folder in it would reach outside.
        if (!entry.is_string() || !DataFile::IsPlainName(entry.get<std::string>())) {
          reason = "every entry should be a plain locale code (no folders)";
          break;
        }
        const std::string code = entry.get<std::string>();
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
          reason = "\"" + code + "\" is listed twice";
          break;
        }
        codes.push_back(code);
      }
    }
  }
  if (!reason.empty()) {
    Log::Warning(path.string() + ": cannot use the list of locales (" + reason + "); using " + JoinCodes(ShippedLocales()));
    // `codes` may already hold the entries before the bad one: a list starting en, fr, en stops at
    // the third with two codes kept. Replacing them all keeps every index valid.
    codes = ShippedLocales();
  }
  locales_ = std::move(codes);
}

void LocalizationService::LoadTable(const std::string& code) {
  const auto path = Directory() / (code + ".json");
  // Relies on locales_ being filled already, which is why EnsureLoaded reads the list first.
  const bool isEnglish = code == locales_.front();
  const std::string fallback = isEnglish ? "their keys" : "English";
  std::string reason;
  const nlohmann::json file = ReadJsonFile(path, reason);
  if (reason.empty() && !file.is_object()) reason = "it should be an object of key to text";
  if (!reason.empty()) {
    Log::Warning(path.string() + ": cannot read the string table (" + reason + "); texts in \"" + code + "\" show " +
               fallback);
    return;
  }

  // The entry is created only once the file has proved usable. Without one, Table returns null and
  // GetText stays quiet about single keys; an empty object still gets an entry, so its missing
  // keys are reported.
  auto& table = tables_[code];
  int notText = 0;
  std::string firstNotText;
  for (const auto& [key, value] : file.items()) {
    if (value.is_string()) {
      // Values that are not texts stay out of the table, so a lookup treats them as missing keys.
      // With three of them, notText ends at 3 and firstNotText keeps the first.
      table.emplace(key, value.get<std::string>());
    } else if (notText++ == 0) {
      firstNotText = key;
    }
  }
  if (notText > 0) {
    Log::Warning(path.string() + ": " + std::to_string(notText) + " entries are not texts (the first is \"" + firstNotText +
               "\"); they show " + fallback);
  }
}

const std::map<std::string, std::string, std::less<>>* LocalizationService::Table(std::string_view code) const {
  auto found = tables_.find(code);
  return found == tables_.end() ? nullptr : &found->second;
}

void LocalizationService::WarnMissingKey(const std::string& code, std::string_view key) {
  // The set refuses a pair it already holds, so a text looked up again and again warns once per
  // locale and key until Reset.
  if (!warnedMissing_.emplace(code, std::string(key)).second) return;
  const bool isEnglish = code == locales_.front();
  Log::Warning("string table \"" + code + "\" has no text for \"" + std::string(key) + "\"; showing " +
               (isEnglish ? "the key" : "the English text"));
}
