#include "common/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Standard libraries without floating-point <charconv> (libc++ 13 in the browser
// build) take the C library's route; both give the same text and values.
// What from_chars accepts: an optional minus, digits with an optional point, an
// optional exponent. strtod would also take spaces, a plus, hex and "inf".
bool PlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool exponent = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, exponent = true;
    if (!exponent) return false;
  }
  return i == text.size();
}

// The C library reads and writes with the locale's decimal point: turn "." into it.
std::string WithLocalePoint(std::string_view text) {
  std::string copy(text);
  const char point = *std::localeconv()->decimal_point;
  for (char& c : copy) {
    if (c == '.') c = point;
  }
  return copy;
}

template <typename T>
std::optional<T> Finite(T value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseWithCLibrary(std::string_view text) {
  if (!PlainDecimal(text)) return std::nullopt;
  const std::string local = WithLocalePoint(text);
  if constexpr (sizeof(T) == sizeof(float)) {
    return Finite(std::strtof(local.c_str(), nullptr));
  } else {
    return Finite(std::strtod(local.c_str(), nullptr));
  }
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
#if defined(__cpp_lib_to_chars)
  T value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return Finite(value);
#else
  return ParseWithCLibrary<T>(text);
#endif
}

std::string ShortestWithCLibrary(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[48];
  // The fewest significant digits that read back exactly (9 always do for a float).
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
    std::string candidate(text);
    const char point = *std::localeconv()->decimal_point;
    for (char& c : candidate) {
      if (c == point) c = '.';
    }
    if (ParseWithCLibrary<float>(candidate) == value) return candidate;
  }
  return text;
}

}  // namespace

namespace NumberText {

std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }

std::string Shortest(float value) {
#if defined(__cpp_lib_to_chars)
  if (!std::isfinite(value)) return ShortestWithCLibrary(value);
  char text[48];
  const auto result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
#else
  return ShortestWithCLibrary(value);
#endif
}

namespace Portable {
std::optional<double> ParseDouble(std::string_view text) { return ParseWithCLibrary<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseWithCLibrary<float>(text); }
std::string Shortest(float value) { return ShortestWithCLibrary(value); }
}  // namespace Portable

}  // namespace NumberText
