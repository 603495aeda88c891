#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system/SystemLanguage.h"

// Gives a test a clean, known locale environment and puts the runner's back when
// the test ends, so no case inherits the LANG of the machine or of the last case.
class LocaleEnvironment final {
 public:
  LocaleEnvironment() {
    for (int i = 0; i < kCount; ++i) {
      const char* value = std::getenv(kNames[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(kNames[i]);
    }
    ClearSystemLanguageOverride();
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < kCount; ++i) {
      if (saved_[i]) {
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kNames[i]);
      }
    }
    ClearSystemLanguageOverride();
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  // nullptr unsets the variable.
  static void Set(const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  static constexpr int kCount = 3;
  static constexpr const char* kNames[kCount] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[kCount];
};
