#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// One command of a driver script: its words, with "double quoted" values kept whole.
struct ScriptLine {
  int number = 0;              // 1-based line in the script
  std::string text;            // as written, trimmed
  std::vector<std::string> words;
};

// Reads a driver script line by line. Blank lines and comments ('#' outside
// quotes, to the end of the line) are skipped. An unterminated quote is an error.
class ScriptReader final {
 public:
  explicit ScriptReader(std::istream& in) : in_(in) {}

  // The next command; nullopt at the end of the script. Sets `error` (and returns a
  // line with no words) for a line that cannot be split into words.
  std::optional<ScriptLine> Next(std::string& error);

  static bool Split(const std::string& line, std::vector<std::string>& words, std::string& error);

 private:
  std::istream& in_;
  int lineNumber_ = 0;
};
