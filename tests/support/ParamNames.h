#pragma once

#include <cstdio>
#include <string>

// Pieces of readable names for parameterised cases ("Fuel0_01Boost80"): gtest
// allows only letters, digits and underscores.
namespace ParamNames {

inline std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.3f", value < 0 ? -value : value);
  std::string out(text);
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  for (char& c : out) {
    if (c == '.') c = '_';
  }
  return (value < 0 ? "Minus" : "") + out;
}

}  // namespace ParamNames
