/*
 * Pins the JSON text that ToJson emits and the texts that FromJson and ParseStringArray accept or
 * refuse. All cases but the string-array one go through Sample, whose VisitFields hands member
 * names and references to a visitor, so one listing serves writing and reading. Reading is all or
 * nothing: a record either arrives complete, with defaults for absent members, or is refused as an
 * empty optional. The cases are independent except for the process-wide Log, which one of them
 * redirects and then resets.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/Log.h"
#include "platform/data/Json.h"

namespace {

// Declaration order is deliberately not alphabetical, so a writer that sorts
// members shows up in the exact text.
struct Sample {
  // The scalar defaults that are not zero let a test tell a member that was left alone from one
  // that was reset to zero.
  int count = 7;
  float ratio = 0.5f;
  bool on = false;
  std::string name = "default";
  // There is one vector per scalar type above, so the element types get the same checks as single
  // members.
  std::vector<int> ids;
  std::vector<float> steps;
  std::vector<bool> flags;
  std::vector<std::string> tags;

  // V is whatever visitor the JSON code passes. Members go in by non-const reference, so a reader
  // can assign them, and the order of the calls fixes the order of the members in the text.
  template <class V>
  void VisitFields(V& v) {
    v("count", count);
    v("ratio", ratio);
    v("on", on);
    v("name", name);
    v("ids", ids);
    v("steps", steps);
    v("flags", flags);
    v("tags", tags);
  }
};

// Comparing representations is stricter than ==: 0.0f and -0.0f are equal as floats but have
// different bits.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(JsonUtility, WritesACompactObjectWithMembersInDeclarationOrder) {
  Sample sample;
  sample.count = 3;
  sample.ratio = 0.25f;
  sample.on = true;
  sample.name = "a\"b";
  sample.ids = {1, -2};
  sample.steps = {0.05f, 1.0f};
  sample.flags = {true, false};
  sample.tags = {"x"};

  // The whole text is compared, so stray whitespace would fail too. A whole float keeps its
  // decimal part, 1.0 and not 1.
  EXPECT_EQ(JsonUtility::ToJson(sample),
            R"({"count":3,"ratio":0.25,"on":true,"name":"a\"b","ids":[1,-2],"steps":[0.05,1.0],)"
            R"("flags":[true,false],"tags":["x"]})");
}

TEST(JsonUtility, UpgradeFloatsAndTheirRunningSumsReadBackBitIdentical) {
  // The garage's constants with the text they must be written as: the shortest
  // form, not the widened double (0.05000000074505806).
  const std::vector<std::pair<float, std::string>> constants = {
      {0.05f, "0.05"}, {0.1f, "0.1"}, {0.15f, "0.15"}, {0.2f, "0.2"}, {0.25f, "0.25"},
      {0.3f, "0.3"},   {0.4f, "0.4"}, {1.0f, "1.0"},   {2.0f, "2.0"}, {3.0f, "3.0"},
  };
  for (const auto& [value, text] : constants) {
    Sample sample;
    sample.steps = {value};
    // The closing bracket belongs to the searched text, so 0.05 cannot match the beginning of a
    // longer number.
    EXPECT_NE(JsonUtility::ToJson(sample).find("\"steps\":[" + text + "]"), std::string::npos) << text;
  }

  // The garage adds steps in single precision, so the stored values are these sums,
  // which need not be the nearest floats to 0.15, 0.3...
  std::vector<float> values;
  for (const auto& [value, text] : constants) values.push_back(value);
  float boost = 0.0f;
  // The value pushed is the result of the addition, so all six partial sums are tested, not just
  // the last.
  for (int i = 0; i < 6; ++i) values.push_back(boost += 0.05f);
  float suspension = 0.0f;
  for (int i = 0; i < 3; ++i) values.push_back(suspension += 1.0f);
  values.push_back(0.2f + 0.2f);

  Sample sample;
  sample.steps = values;
  sample.ratio = boost;
  const std::optional<Sample> back = JsonUtility::FromJson<Sample>(JsonUtility::ToJson(sample));
  // ASSERT ends the test here, because the lines below dereference the optional and index steps up
  // to values.size().
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->steps.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(Bits(back->steps[i]), Bits(values[i])) << "entry " << i << " = " << values[i];
  }
  EXPECT_EQ(Bits(back->ratio), Bits(boost));
}

TEST(JsonUtility, ReadsDecimalTextAsTheNearestFloat) {
  const std::optional<Sample> read = JsonUtility::FromJson<Sample>(R"({"steps":[0.4,0.05,0.3,0.15]})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->steps, (std::vector<float>{0.4f, 0.05f, 0.3f, 0.15f}));
}

TEST(JsonUtility, RefusesTextThatIsNotARecordOfTheseTypes) {
  // The texts run from broken JSON, through valid JSON that is no object, to members and single
  // elements of a wrong type. One bad element refuses the whole record. 10000000000 does not fit a
  // 32-bit int, and 1e39 is above the largest float, about 3.4e38.
  const char* const texts[] = {
      "",
      "not json",
      R"({"count":3)",
      "[1,2]",
      "42",
      "null",
      R"("text")",
      R"({"count":2.5})",
      R"({"count":"3"})",
      R"({"count":10000000000})",
      R"({"count":null})",
      R"({"ratio":true})",
      R"({"on":1})",
      R"({"name":5})",
      R"({"ids":5})",
      R"({"ids":[1,2.5]})",
      R"({"ids":[1,null]})",
      R"({"steps":["0.5"]})",
      R"({"steps":[1e39]})",
      R"({"flags":[1,0]})",
      R"({"tags":["a",1]})",
      R"({"ids":[[1]]})",
  };
  for (const char* text : texts) {
    EXPECT_FALSE(JsonUtility::FromJson<Sample>(text).has_value()) << text;
  }
}

TEST(JsonUtility, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  // The unknown member comes first and is nested, so it has to be skipped as a whole before ids
  // and on can be read.
  const std::optional<Sample> read = JsonUtility::FromJson<Sample>(R"({"later":{"x":[1]},"ids":[4,5],"on":true})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->count, 7);
  EXPECT_EQ(read->ratio, 0.5f);
  EXPECT_EQ(read->name, "default");
  EXPECT_TRUE(read->on);
  EXPECT_EQ(read->ids, (std::vector<int>{4, 5}));
  EXPECT_TRUE(read->steps.empty());

  const std::optional<Sample> empty = JsonUtility::FromJson<Sample>(" { } ");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->count, 7);
}

TEST(JsonUtility, ReadsIntegersIntoFloatFields) {
  // Integers are accepted for floats, while the reverse, 2.5 for an int, is refused in the test
  // above.
  const std::optional<Sample> read = JsonUtility::FromJson<Sample>(R"({"ratio":2,"steps":[0,1,-3]})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->ratio, 2.0f);
  EXPECT_EQ(read->steps, (std::vector<float>{0.0f, 1.0f, -3.0f}));
}

TEST(JsonUtility, WritesANonFiniteFloatAsZeroSoTheRecordStaysReadable) {
  std::vector<std::string> warnings;
  Log::SetEchoToStderr(false);
  // The listener refers to a local vector, so it must be removed before the test returns. That
  // happens ahead of the assertions, since a failing ASSERT would leave the function early.
  Log::SetListener([&warnings](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) warnings.emplace_back(line);
  });
  Sample sample;
  sample.steps = {0.2f, std::numeric_limits<float>::quiet_NaN()};
  sample.ratio = std::numeric_limits<float>::infinity();
  const std::string text = JsonUtility::ToJson(sample);
  Log::SetListener({});
  Log::SetEchoToStderr(true);

  const std::optional<Sample> back = JsonUtility::FromJson<Sample>(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(back->steps, (std::vector<float>{0.2f, 0.0f}));
  EXPECT_EQ(back->ratio, 0.0f);
  // There is one warning per non-finite value, in visiting order: ratio is declared before steps.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("ratio"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("steps"), std::string::npos) << warnings[1];
}

TEST(JsonUtility, ParsesAnArrayOfStringsAndNothingElse) {
  struct Case {
    const char* text;
    // An empty optional means refused, which differs from an empty list: [] gives a result that
    // holds no strings.
    std::optional<std::vector<std::string>> expected;
  };
  const Case cases[] = {
      {R"(["Ann","12000","Łódź"])", std::vector<std::string>{"Ann", "12000", "Łódź"}},
      {R"( [] )", std::vector<std::string>{}},
      {R"(["a\"b","c\nd"])", std::vector<std::string>{"a\"b", "c\nd"}},
      {R"(["a",1])", std::nullopt},
      {R"(["a",null])", std::nullopt},
      {R"([["a"]])", std::nullopt},
      {R"({"a":"b"})", std::nullopt},
      {R"("a")", std::nullopt},
      {R"(["a")", std::nullopt},
      {"Error: no such user", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonUtility::ParseStringArray(c.text), c.expected) << c.text;
  }
}

}  // namespace
