#pragma once

#include <cstddef>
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
// quotes, to the end of the line) are skipped. An unterminated quote is an error,
// and so is a line longer than kMaxLineBytes (the script is read no further: a
// stream without line ends, such as a device, must not fill the memory).
class ScriptReader final {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  explicit ScriptReader(std::istream& in) : in_(in) {}

  // The next command; nullopt at the end of the script. Sets `error` (and returns a
  // line with no words) for a line that cannot be split into words.
  std::optional<ScriptLine> Next(std::string& error);

  static bool Split(const std::string& line, std::vector<std::string>& words, std::string& error);

 private:
  // One line without its end; false at the end of the script. Sets `tooLong` and
  // stops reading when the line exceeds kMaxLineBytes.
  bool ReadLine(std::string& raw, bool& tooLong);

  std::istream& in_;
  int lineNumber_ = 0;
  bool stopped_ = false;
};
