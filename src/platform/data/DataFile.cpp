/*
 * Reads JSON in stages, each refusing its input with a reason before the next spends work on it:
 * file type and size, then text size, then nesting and syntax during the parse. ReadJson does the
 * file checks and hands the text to ParseJson, which also works alone on text from elsewhere. The
 * number helpers check single values of a parsed document and leave their output untouched when
 * they refuse.
 */
#include "platform/data/DataFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace DataFile {

namespace {

// Walks the text without building anything, only to say where it goes wrong.
struct ErrorFinder final : nlohmann::json::json_sax_t {
  // Stands unless parse_error replaces it with the parser's own message.
  std::string error = "not valid JSON";
  // Returning true tells the parser to go on, so in this walk only parse_error ends it early.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
    return std::nullopt;
  }
  bool tooDeep = false;
  // The callback sees every value with its depth; refusing the deep ones keeps the
  // parse (and every recursive walk of the result afterwards) bounded.
  const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                  nlohmann::json&) {
    // A depth of 64 passes and 65 sets the flag. Returning false drops a value but does not end
    // the parse, so the flag has to be read afterwards.
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
  // Tested before is_discarded, because the refusals also discard the enclosing values and the
  // result would otherwise be reported as bad syntax.
  if (tooDeep) {
    error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  if (parsed.is_discarded()) {
    // With exceptions off, the first parse gives no reason. A second walk finds it, and only
    // failing text pays for that.
    ErrorFinder finder;
    (void)nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    error = finder.error;
    return std::nullopt;
  }
  return parsed;
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // Symbolic links are followed, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    error = "missing";
    return std::nullopt;
  }
  // Directories, devices and pipes stop here; opening or reading a pipe could wait forever.
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxBytes) {
    // On failure file_size returns the largest possible value, so ec must be asked first or the
    // message would blame the size.
    error = ec ? "cannot read its size (" + ec.message() + ")"
               : "larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return ParseJson(text, error);
}

bool IsPlainName(std::string_view name) {
  // Refusing a leading dot rules out "." and ".."; a later dot is allowed, as in "mix.json".
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

bool ToInt(const nlohmann::json& value, int& out) {
  // Unsigned values go first because is_number_integer is true for them too, and reading 2^63 as a
  // signed 64-bit number would make it negative.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(number);
    return true;
  }
  // A number written with a decimal point is refused, even 3.0.
  if (!value.is_number_integer()) return false;
  const auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(number);
  return true;
}

bool ToFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  // Through double: converting a double beyond float's range straight to float is
  // undefined, so the range is checked first.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    return false;
  }
  // Precision may be lost here, but not range: 0.1 becomes the nearest float, while 1e39 was
  // refused above.
  out = static_cast<float>(number);
  return true;
}

}  // namespace DataFile
