#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/LocalizedText.h"

// A folder of string tables of the test's own, so a test does not break when the
// game's translations are edited. Its own folder per test: ctest runs them side
// by side.
class StringsFolder final {
 public:
  StringsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sundown-strings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~StringsFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  StringsFolder(const StringsFolder&) = delete;
  StringsFolder& operator=(const StringsFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Write(std::string_view fileName, std::string_view content) const {
    std::ofstream(path_ / fileName, std::ios::binary) << content;
  }
  void Remove(std::string_view fileName) const { std::filesystem::remove(path_ / fileName); }

  // The game's locales, each with a table; English, French and Japanese hold
  // `greeting`, the others are empty.
  void WriteComplete() const {
    std::string list;
    for (std::string_view code : kLanguageCodes) {
      list += std::string(list.empty() ? "[" : ", ") + "\"" + std::string(code) + "\"";
      Write(std::string(code) + ".json", "{}");
    }
    Write("locales.json", list + "]");
    Write("en.json", R"({"greeting": "Hello", "farewell": "Goodbye"})");
    Write("fr.json", R"({"greeting": "Bonjour"})");
    Write("ja.json", R"({"greeting": "こんにちは", "farewell": "さようなら"})");
  }

 private:
  std::filesystem::path path_;
};
