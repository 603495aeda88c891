#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decimal text of floating-point numbers, the same on every build: plain "C" notation
// whatever the process's locale, the whole text or nothing.
namespace NumberText {

// "12.5", "-3", "1e-3"; nullopt for anything else, for trailing text and for
// results that are not finite.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// The shortest text that reads back as exactly this float ("0.05", not
// "0.0500000007"); "inf", "-inf" or "nan" when it is not finite.
std::string Shortest(float value);

// The same through the C library alone: what builds without floating-point
// <charconv> use. Public so tests can hold both routes to the same results.
namespace Portable {
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::string Shortest(float value);
}  // namespace Portable

}  // namespace NumberText
