#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/ContentCatalog.h"
#include "platform/audio/ClipDataReader.h"
#include "platform/render/ArtLibrary.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"
#include "support/TempDir.h"

namespace {

// A scene file (and the files it names) that is damaged in one way, and what the
// log must say about it. The scene always also holds a sound object "Survivor":
// one bad object must not cost the others.
struct DamagedScene {
  const char* name;
  const char* objects;  // JSON objects placed before the survivor
  const char* expected;  // a part of the warning line that names it
  std::vector<std::pair<const char*, const char*>> extraFiles = {};
  const char* include = R"(["Part"])";
};

std::string Describe(const ::testing::TestParamInfo<DamagedScene>& info) { return info.param.name; }

class DamagedSceneTest : public LoopFixture, public ::testing::WithParamInterface<DamagedScene> {};

TEST_P(DamagedSceneTest, LoadsTheRestAndNamesFileObjectAndField) {
  const DamagedScene& damage = GetParam();
  const TempDir data("sundown-damaged");
  std::filesystem::create_directories(data.path() / "scenes");
  std::filesystem::create_directories(data.path() / "templates");
  std::ofstream(data.path() / "scenes" / "build.json") << R"(["Broken"])";
  std::ofstream(data.path() / "scenes" / "Broken.json")
      << R"({"include": )" << damage.include << R"(, "objects": [)" << damage.objects << R"(, {"name": "Survivor"}]})";
  std::ofstream(data.path() / "scenes" / "Part.json") << R"({"objects": []})";
  for (const auto& [file, text] : damage.extraFiles) std::ofstream(data.path() / file) << text;

  LogLines log;
  ContentCatalog content(data.path());
  FrameLoop::Get().SetCatalog(&content);
  FrameLoop::Get().LoadScene(0);
  RunFrames(2);

  EXPECT_TRUE(content.FatalError().empty()) << content.FatalError();
  EXPECT_NE(scene().FindIncludingInactive("Survivor"), nullptr);
  // Damaged data is a warning and a default; an error line would claim a programmer's
  // mistake or a lost store.
  EXPECT_TRUE(log.At(Log::Level::Error).empty()) << log.At(Log::Level::Error).front();
  const std::vector<std::string> said = log.At(Log::Level::Warning);
  ASSERT_FALSE(said.empty()) << "nothing was reported";
  bool found = false;
  for (const auto& line : said) found = found || line.find(damage.expected) != std::string::npos;
  EXPECT_TRUE(found) << "expected a line with: " << damage.expected << "\nfirst line: " << said.front();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSceneTest,
    ::testing::Values(
        DamagedScene{"NameNotText", R"({"name": 7})", "scenes/Broken.json, object Object: \"name\" should be a text"},
        DamagedScene{"TypeNotText", R"({"name": "A", "components": [{"type": ["Text"]}]})",
                     "scenes/Broken.json, object A: component 0 needs a \"type\""},
        DamagedScene{"FloatOutOfRange", R"({"name": "A", "rotation": 1e300})",
                     "scenes/Broken.json, object A: scene value \"rotation\" should be a finite number"},
        DamagedScene{"IntBeyond32Bits", R"({"name": "A", "layer": 4294967297})",
                     "object A: scene value \"layer\" should be an integer"},
        DamagedScene{"LayerOutOfRange", R"({"name": "A", "layer": 40})",
                     "object A: scene value \"layer\" should be a physics layer 0..31"},
        DamagedScene{"TemplateOutsideData", R"({"name": "A", "template": "../../etc/passwd"})",
                     "template \"../../etc/passwd\" is not a plain name"},
        DamagedScene{"TemplateAbsolute", R"({"name": "A", "template": "/etc/passwd"})",
                     "template \"/etc/passwd\" is not a plain name"},
        DamagedScene{"TemplateNotText", R"({"name": "A", "template": 3})",
                     "object A: \"template\" should be a template name"},
        DamagedScene{"TemplateContainsItself", R"({"name": "A", "template": "Loop"})", "nested more than 16 deep",
                     {{"templates/Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})"}}},
        DamagedScene{"TemplateNotJson", R"({"name": "A", "template": "Bad"})", "templates/Bad.json: not valid JSON",
                     {{"templates/Bad.json", R"({"name": )"}}},
        DamagedScene{"IncludeOutsideData", R"({"name": "A"})", "an \"include\" entry is not a plain file name", {},
                     R"(["Part", "../templates/X"])"},
        DamagedScene{"SpriteMissing", R"({"name": "A", "components": [{"type": "Image", "sprite": "no.such.sprite"}]})",
                     "object A, Image: no sprite \"no.such.sprite\" in the art"},
        DamagedScene{"ColliderBeyondTheWorld",
                     R"({"name": "A", "components": [{"type": "ChainCollider2D", "points": [[-20, 0], [2e28, 0], [20, 0]]}]})",
                     "A: collider shape reaches more than 100 km from its body; left out"},
        DamagedScene{"ChildrenNotList", R"({"name": "A", "children": {"name": "B"}})",
                     "object A: scene value \"children\" should be a list of objects"},
        DamagedScene{"HugeSlotCount",
                     R"({"name": "A", "components": [{"type": "Ragdoll", "carColliderSlots": 2000000000}]})",
                     "\"carColliderSlots\" should be a whole number in 0..64"},
        DamagedScene{"PointNotNumber",
                     R"({"name": "A", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, "x"], [1, 1]]}]})",
                     "object A, PolygonCollider2D: scene value \"points\" should be a list of pairs"}),
    Describe);

class SceneListTest : public LoopFixture {};

// Without the list of scenes or a scene it names the game cannot start: it says
// which file, instead of running an empty screen.
TEST_F(SceneListTest, AMissingOrBrokenSceneIsFatalAndNamed) {
  struct Case {
    const char* build;
    const char* scene;
    const char* expected;
  };
  const Case cases[] = {
      {R"(["../../tmp/x"])", nullptr, "scenes/build.json: entry 0 is not a plain scene name"},
      {R"({"Start": 0})", nullptr, "scenes/build.json: expected a list of scene names"},
      {R"(["Start"])", nullptr, "scenes/Start.json: the scene cannot be read"},
      {R"(["Start"])", R"({"objects": {"name": "A"}})", "scenes/Start.json: expected an object with an \"objects\" list"},
      {R"(["Start"])", R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
       "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    const TempDir data("sundown-fatal");
    std::filesystem::create_directories(data.path() / "scenes");
    std::ofstream(data.path() / "scenes" / "build.json") << c.build;
    if (c.scene) std::ofstream(data.path() / "scenes" / "Start.json") << c.scene;
    LogLines log;
    ContentCatalog content(data.path());
    FrameLoop::Get().SetCatalog(&content);
    if (content.SceneCount() > 0) {
      FrameLoop::Get().LoadScene(0);
      RunFrames(2);
    }
    EXPECT_NE(content.FatalError().find(c.expected), std::string::npos) << c.build << " -> " << content.FatalError();
    FrameLoop::Get().SetCatalog(&catalog);
  }
}

TEST(DamagedArtTest, ABadShapeOrTooManyShapesSkipTheFileWithAReason) {
  struct Case {
    std::string text;
    const char* expected;
  };
  std::string manyShapes = R"({"sprites": {"big": {"shapes": [)";
  for (int i = 0; i < 1001; ++i) manyShapes += std::string(i ? "," : "") + R"({"rect": [0, 0, 1, 1]})";
  manyShapes += "]}}}";
  const Case cases[] = {
      {R"({"sprites": {"box": {"shapes": [{"rect": [0, "a", 1, 1]}]}}})", "sprite box: a rect needs four numbers"},
      {R"({"sprites": {"box": {"shapes": [{"circle": [0, 0], "radius": 1e39}]}}})", "sprite box: a circle needs a radius"},
      {R"({"sprites": {"box": {"shapes": [{"polygon": [[0, 0], [1, 0], [1, 1e400]]}]}}})", "not valid JSON"},
      {R"({"particles": {"smoke": {"burst": 100000000}}})", "particles smoke: burst is 0..1000"},
      {R"({"tweens": {"ShowWin": 5}})", "tween ShowWin is not an object"},
      {manyShapes, "sprite big: more than 1000 shapes"},
  };
  for (const Case& c : cases) {
    ArtLibrary art;
    std::string error;
    EXPECT_FALSE(art.AddFromJson(c.text, &error)) << c.text.substr(0, 80);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace

namespace {

// Found by the clips fuzzer: a number beyond its field's range was converted anyway.
TEST(DamagedClipsTest, ANumberBeyondItsFieldLeavesTheClipOutWithAReason) {
  struct Case {
    const char* member;
    const char* expected;
  };
  const Case cases[] = {
      {R"("seed": 1e55)", "\"seed\" is not a whole number in range"},
      {R"("seed": -3)", "\"seed\" is not a whole number in range"},
      {R"("length": 1e300)", "\"length\" is not a finite number"},
  };
  for (const Case& c : cases) {
    LogLines log;
    const std::string text = std::string(R"({"clips": [{"name": "hit", )") + c.member +
                             R"(, "voices": [{"wave": "sine", "freq": 440}]}]})";
    const ClipDataReader::Result result = ClipDataReader::Parse(text, "clips.json");
    EXPECT_TRUE(result.clips.empty()) << c.member;
    const auto warnings = log.At(Log::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u) << c.member;
    EXPECT_NE(warnings[0].find("clip 0 \"hit\" left out"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.expected), std::string::npos) << warnings[0];
  }
}

}  // namespace
