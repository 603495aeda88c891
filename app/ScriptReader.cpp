/*
 * Turns a stream into script commands, pulling one line at a time and cutting it into words. Next
 * loops over ReadLine and Split until a line yields a word, fails, or the input ends. Once the end
 * or an overlong line sets stopped_, later calls read nothing more and give nullopt.
 */
#include "ScriptReader.h"

#include <string>

bool ScriptReader::Split(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a backslash escapes only a quote or another backslash; in "C:\maps" it stays
      // as it is.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      quoted = true;
      // Marks a word even when nothing stands between the quotes, so "" yields an empty word.
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "a quoted value is not closed";
    return false;
  }
  if (inWord) words.push_back(std::move(word));
  return true;
}

bool ScriptReader::ReadLine(std::string& raw, bool& tooLong) {
  raw.clear();
  tooLong = false;
  if (stopped_) return false;
  std::streambuf* source = in_.rdbuf();
  bool readAny = false;
  while (true) {
    const int c = source != nullptr ? source->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      stopped_ = true;
      // A last line without a line end still counts; the call after it returns false.
      return readAny;
    }
    readAny = true;
    if (c == '\n') return true;
    if (raw.size() >= kMaxLineBytes) {
      tooLong = true;
      stopped_ = true;
      return true;
    }
    raw += static_cast<char>(c);
  }
}

std::optional<ScriptLine> ScriptReader::Next(std::string& error) {
  std::string raw;
  bool tooLong = false;
  while (ReadLine(raw, tooLong)) {
    ++lineNumber_;
    ScriptLine line;
    line.number = lineNumber_;
    if (tooLong) {
      error = "the line is longer than " + std::to_string(kMaxLineBytes / 1024) + " KiB";
      line.text = raw.substr(0, 40) + "...";
      return line;
    }
    if (!Split(raw, line.words, error)) {
      line.words.clear();
      line.text = raw;
      return line;
    }
    if (line.words.empty()) continue;
    // At least one word was found, so both searches hit a character.
    const auto first = raw.find_first_not_of(" \t");
    const auto last = raw.find_last_not_of(" \t\r");
    line.text = raw.substr(first, last - first + 1);
    return line;
  }
  return std::nullopt;
}
