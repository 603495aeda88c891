/*
 * Compares two implementations of the same number-and-text conversion: the plain NumberText
 * functions and those in NumberText::Portable. One test gives both the same strings, one turns
 * floats into text and parses them back, and one runs the portable functions under another numeric
 * locale. Parsing yields an optional, so refused text is an ordinary result that can be compared.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "common/NumberText.h"

namespace {

// The C library's route (the browser build's) must read and write exactly what the
// <charconv> route (the desktop build's) does, or a script would mean different
// things on the two builds.
TEST(NumberTextTest, BothRoutesReadTheSameDecimalsAndRefuseTheSameText) {
  // Two empty optionals compare equal, so the loop would also pass if both routes refused a valid
  // number; the fixed expectations after it pin down actual results.
  const char* texts[] = {"0",     "12.5",  "-3",    "1e-3",  "2.5E+2", ".5",  "5.",   "0.05",
                         "",      "-",     "+1",    " 1",    "1 ",     "0x10", "inf", "nan",
                         "1e",    "1e+",   "1..2",  "1e400", "--1",    "12a",  "3.4028235e38"};
  for (const char* text : texts) {
    EXPECT_EQ(NumberText::ParseDouble(text), NumberText::Portable::ParseDouble(text)) << text;
    EXPECT_EQ(NumberText::ParseFloat(text), NumberText::Portable::ParseFloat(text)) << text;
  }
  EXPECT_EQ(NumberText::ParseDouble("12.5"), 12.5);
  EXPECT_EQ(NumberText::ParseDouble("+1"), std::nullopt);
  EXPECT_EQ(NumberText::ParseDouble("1e400"), std::nullopt);  // not finite
}

TEST(NumberTextTest, TheShortestTextReadsBackExactlyOnBothRoutes) {
  const float values[] = {0.05f,   0.1f,     1.0f / 3.0f, 123456.78f, 1e-8f, 3.4028235e38f, -0.0f,
                          16.666f, 0.1234567f, 7.0f,     1e10f,       std::numeric_limits<float>::denorm_min()};
  for (const float value : values) {
    const std::string fast = NumberText::Shortest(value);
    const std::string portable = NumberText::Portable::Shortest(value);
    EXPECT_EQ(NumberText::ParseFloat(fast), value) << fast;
    EXPECT_EQ(NumberText::ParseFloat(portable), value) << portable;
    // The two texts may be spelled differently, but they must name the same double. This is
    // stricter than the float checks, because many nearby decimals round to one float.
    EXPECT_EQ(NumberText::ParseDouble(fast), NumberText::ParseDouble(portable)) << fast << " " << portable;
  }
  EXPECT_EQ(NumberText::Portable::Shortest(0.05f), "0.05");
  EXPECT_EQ(NumberText::Shortest(std::numeric_limits<float>::infinity()), "inf");
}

TEST(NumberTextTest, TheCLibraryRouteIgnoresTheLocalesDecimalComma) {
  // Copied into a string because later setlocale calls may overwrite the buffer behind the
  // returned pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "C.UTF-8")) GTEST_SKIP();
  EXPECT_EQ(NumberText::Portable::ParseDouble("12.5"), 12.5);
  EXPECT_EQ(NumberText::Portable::Shortest(0.5f), "0.5");
  std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
