/*
 * Pins the decimal mark for six language values: a point for English, Japanese and an unknown
 * language, a comma for Russian, French and Ukrainian.
 */
#include <gtest/gtest.h>

#include "platform/text/NumberFormat.h"

namespace {

TEST(NumberFormatTest, DevicesWriteDecimalsTheirOwnWay) {
  EXPECT_EQ(DecimalSeparator(SystemLanguage::English), '.');
  EXPECT_EQ(DecimalSeparator(SystemLanguage::Japanese), '.');
  EXPECT_EQ(DecimalSeparator(SystemLanguage::Unknown), '.');
  EXPECT_EQ(DecimalSeparator(SystemLanguage::Russian), ',');
  EXPECT_EQ(DecimalSeparator(SystemLanguage::French), ',');
  EXPECT_EQ(DecimalSeparator(SystemLanguage::Ukrainian), ',');
}

}  // namespace
