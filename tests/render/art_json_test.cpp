#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/LogLines.h"
#include "support/TempDir.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataPaths.h"
#include "platform/render/ArtJson.h"
#include "platform/render/ArtLibrary.h"

namespace {

using Kind = ArtJson::Kind;

// Where two documents differ first ("" when they are the same): kinds, the bits of
// every number as a double, what ToInt makes of it, strings, and members in order.
std::string Difference(const ArtJson::Value& a, const ArtJson::Value& b, const std::string& path = "$") {
  if (a.kind() != b.kind()) return path + ": kinds differ";
  switch (a.kind()) {
    case Kind::Boolean:
      return a.boolean() == b.boolean() ? "" : path + ": booleans differ";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float: {
      const double da = a.number(), db = b.number();
      if (std::memcmp(&da, &db, sizeof da) != 0) return path + ": numbers differ";
      int ia = 0, ib = 0;
      const bool intA = a.ToInt(ia), intB = b.ToInt(ib);
      return intA == intB && ia == ib ? "" : path + ": ints differ";
    }
    case Kind::String:
      return a.string() == b.string() ? "" : path + ": strings differ";
    case Kind::Array:
      if (a.size() != b.size()) return path + ": lengths differ";
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (auto d = Difference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty()) return d;
      }
      return "";
    case Kind::Object:
      if (a.size() != b.size()) return path + ": member counts differ";
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.key(i) != b.key(i)) return path + ": keys differ at " + std::to_string(i);
        if (auto d = Difference(a.member(i), b.member(i), path + "." + std::string(a.key(i))); !d.empty()) return d;
      }
      return "";
    case Kind::Null:
      return "";
  }
  return path + ": unknown kind";
}

// The document the full parser gives for `text` (it must take it).
ArtJson Reference(const std::string& text) {
  std::string error;
  const auto dom = DataFile::ParseJson(text, error);
  EXPECT_TRUE(dom) << text.substr(0, 80) << ": " << error;
  return dom ? ArtJson::FromDom(*dom) : ArtJson();
}

void ExpectSameAsFullParser(const std::string& text) {
  ArtJson fast;
  ASSERT_TRUE(fast.Parse(text)) << text.substr(0, 80);
  const ArtJson reference = Reference(text);
  EXPECT_EQ(Difference(fast.root(), reference.root()), "") << text.substr(0, 80);
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ArtJsonTest, ReadsNumbersAndStructureExactlyAsTheFullParser) {
  const char* cases[] = {
      // Integers stay integers (-0 is the integer 0), until they overflow 64 bits.
      "0", "-0", "2147483647", "2147483648", "-2147483649", "-9223372036854775808", "-9223372036854775809",
      "18446744073709551615", "18446744073709551616", "123456789012345678901",
      // Decimals: within and beyond the exact range, the extremes, exponents.
      "-0.0", "0.5", "-0.4844", "1e22", "1e23", "9007199254740993.0", "0.30000000000000004", "0.24944747377804743",
      "1.7976931348623157e308", "5e-324", "2.2250738585072014e-308", "1E+2", "12e-3", "0.000000000000000000001",
      "3.4028235e38", "3.4028236e38", "0e999",
      // Everything else JSON has, and repeated keys (the last one is kept).
      "true", "false", "null", "\"\"", "\"a b/c\"", "[]", "{}", "[[]]", " \t\r\n[ 1 , 2 ]\n",
      R"({"b": 1, "a": 2, "b": 3})", R"({"z": {"y": [1, {"x": null}]}, "a": [], "m": "n"})",
      R"({"same": 1, "same": [2], "same": {"k": 3}})",
  };
  for (const char* text : cases) ExpectSameAsFullParser(text);
}

// Many decimals of every length and scale, against the full parser's strtod.
TEST(ArtJsonTest, DecimalsOfEveryShapeRoundAsStrtodDoes) {
  std::mt19937 random(7);
  const auto digits = [&](int count, bool leadingZero) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + (i == 0 && !leadingZero ? 1 + random() % 9 : random() % 10));
    return out;
  };
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) {
    std::string number = random() % 2 ? "-" : "";
    const int whole = static_cast<int>(random() % 12);
    number += whole == 0 ? "0" : digits(whole, false);
    if (random() % 4 != 0) number += "." + digits(1 + static_cast<int>(random() % 19), true);
    if (random() % 3 == 0) number += (random() % 2 ? "e" : "E") + std::to_string(static_cast<int>(random() % 70) - 35);
    text += (i ? "," : "") + number;
  }
  text += "]";
  ExpectSameAsFullParser(text);
}

TEST(ArtJsonTest, ReadsEveryShippedArtFileItself) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DataDirectory() / "art")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ExpectSameAsFullParser(ReadText(entry.path()));
    ++files;
  }
  EXPECT_GT(files, 0);
}

// What it refuses, the full parser decides: it refuses the broken texts too (with a
// reason), and reads the valid ones this reader leaves to it.
TEST(ArtJsonTest, LeavesWhatItCannotReadExactlyToTheFullParser) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", false}, {"[1,]", false}, {R"({"a": 1,})", false}, {"01", false}, {"1.", false}, {".5", false},
      {"-", false}, {"1e", false}, {"+1", false}, {"[1 2]", false}, {R"({"a" 1})", false}, {"{1: 2}", false},
      {"\"a\tb\"", false}, {"[1]x", false}, {"nul", false}, {"tru", false}, {"[1e400]", false}, {"NaN", false},
      {"{'a': 1}", false}, {"[1", false}, {"\"abc", false}, {"[1] [2]", false},
      {R"(["a\nb"])", true}, {R"({"caf\u00e9": 1})", true}, {"{\"caf\xc3\xa9\": 1}", true},
      {"\xef\xbb\xbf{}", true}, {std::string(40, '[') + std::string(40, ']'), true},
  };
  for (const auto& c : cases) {
    ArtJson fast;
    EXPECT_FALSE(fast.Parse(c.text)) << c.text;
    EXPECT_FALSE(fast.root()) << c.text;
    std::string error;
    EXPECT_EQ(DataFile::ParseJson(c.text, error).has_value(), c.valid) << c.text << " " << error;
  }
}

// A description the art's reader leaves to the full parser still adds its sprites.
TEST(ArtJsonTest, ArtWithEscapesOrUtf8ComesThroughTheFullParser) {
  ArtLibrary art;
  std::string error;
  ASSERT_TRUE(art.AddFromJson(R"({"sprites": {"caf\u00e9": {"shapes": [{"rect": [0, 0, 1, 0.5]}]}}})", &error))
      << error;
  const ArtLibrary::Sprite* sprite = art.FindSprite("caf\xc3\xa9");
  ASSERT_NE(sprite, nullptr);
  ASSERT_EQ(sprite->shapes.size(), 1u);
  EXPECT_FLOAT_EQ(sprite->shapes[0].points[2].y, 0.5f);
}

// The files are read side by side, the largest first, but added in name order: the
// large first file ends last and must still be overridden by the small files after
// it; a broken file is reported and the files around it still count.
TEST(ArtLibraryLoadTest, FilesAddUpInNameOrderWhicheverIsReadFirst) {
  const TempDir dir("sundown-art");
  std::string large = R"({"sprites": {"s": {"shapes": [{"rect": [0, 0, 1, 1], "color": [1, 0, 0]}]}, "padding": {"shapes": [)";
  for (int i = 0; i < 900; ++i) large += std::string(i ? "," : "") + R"({"polygon": [[0, 0], [1, 0.25], [0.5, 1]]})";
  large += R"(]}}, "daylight": {"skyDusk": [0.1, 0.2, 0.3], "layerDarkening": 0.25}, "cars": {"Car0": [1, 1, 1]}})";
  std::ofstream(dir.path() / "a.json") << large;
  std::ofstream(dir.path() / "b.json") << R"({"sprites": {"s": {"shapes": [{"rect": [0, 0, 1, 1], "color": [0, 1, 0]}]}},
                                              "daylight": {"skyNight": [0.4, 0.5, 0.6]}})";
  std::ofstream(dir.path() / "c.json") << R"({"sprites": {"s": {"shapes": [{"circle": [0, 0]}]}}})";
  std::ofstream(dir.path() / "d.json") << R"({"cars": {"Car0": [0, 0, 1]}, "sprites": {"t": {"shapes": []}}})";
  std::ofstream(dir.path() / "notes.txt") << "not art";

  const LogLines log;
  const ArtLibrary art = ArtLibrary::Load(dir.path());
  const ArtLibrary::Sprite* s = art.FindSprite("s");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->shapes.size(), 1u);
  EXPECT_EQ(s->shapes[0].color.g, 1.0f) << "b.json comes after a.json";
  ASSERT_NE(art.FindSprite("padding"), nullptr);
  EXPECT_EQ(art.FindSprite("padding")->shapes.size(), 900u);
  EXPECT_NE(art.FindSprite("t"), nullptr);
  EXPECT_EQ(art.CarPaint("Car0").r, 0.0f) << "d.json comes after a.json";
  EXPECT_EQ(art.daylight().skyDusk.g, 0.2f);
  EXPECT_EQ(art.daylight().skyNight.g, 0.5f);
  EXPECT_EQ(art.daylight().layerDarkening, 0.25f);
  EXPECT_EQ(art.daylight().worldDarkening, ArtLibrary().daylight().worldDarkening);
  const std::vector<std::string> warnings = log.At(Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "art: c.json skipped: sprite s: a circle needs a radius");
}

}  // namespace
