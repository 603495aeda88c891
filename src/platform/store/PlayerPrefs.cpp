/*
 * Forwards each preference call to whichever store Current() picks at that moment, so a store
 * swapped through Use() takes effect from the next call.
 */
#include "platform/store/PlayerPrefs.h"

#include <memory>

#include "platform/store/PrefsStore.h"

namespace PlayerPrefs {
namespace {

PrefsStore*& InstalledStore() {
  // A plain pointer needs no destructor, so a store destroyed during program exit can still
  // compare itself with it.
  static PrefsStore* store = nullptr;
  return store;
}

PrefsStore& MemoryStore() {
  // Built on first use and kept until exit: values set here are not copied into a store installed
  // later, but show again after Use(nullptr).
  static const std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  return *store;
}

}  // namespace

void Use(PrefsStore* store) { InstalledStore() = store; }
PrefsStore* Installed() { return InstalledStore(); }
PrefsStore& Current() { return InstalledStore() != nullptr ? *InstalledStore() : MemoryStore(); }

bool HasKey(std::string_view key) { return Current().HasKey(key); }
int GetInt(std::string_view key, int fallback) { return Current().GetInt(key, fallback); }
float GetFloat(std::string_view key, float fallback) { return Current().GetFloat(key, fallback); }
std::string GetString(std::string_view key, std::string_view fallback) { return Current().GetString(key, fallback); }
void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void DeleteAll() { Current().DeleteAll(); }
// True from the memory-only store too, where nothing is written.
bool Save() { return Current().Save(); }
bool Checkpoint() { return Current().Checkpoint(); }

}  // namespace PlayerPrefs
