/*
 * Checks how scene values in JSON reach component fields: which values are refused and with what
 * warning, how references are resolved, and how fields are printed and described. A test hands
 * Build the JSON of some objects; Build writes a data folder, loads the scene through the frame
 * loop and returns what was logged above Info level. The test then reads fields back through the
 * component registry, or looks at the registry's rows, which are there once a type has been built.
 * The last test runs the separate data check on the same JSON and compares its lines with the
 * loader's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataCheck.h"
#include "content/ComponentRegistry.h"
#include "content/ContentCatalog.h"
#include "persistence/RecordSizes.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"
#include "support/TempDir.h"
#include "vehicle/CarController.h"

namespace {

// A data folder with one scene, "Fields", holding `objects`.
void WriteScene(const std::filesystem::path& data, const std::string& objects) {
  // The folders have to exist first, since std::ofstream does not create them. Each stream is a
  // temporary that closes at the end of its statement, so the files are complete on return.
  std::filesystem::create_directories(data / "scenes");
  // The one entry in this list is why Build loads scene 0.
  std::ofstream(data / "scenes" / "build.json") << R"(["Fields"])";
  // The text is pasted between the array's brackets, so callers pass objects separated by commas,
  // without brackets of their own.
  std::ofstream(data / "scenes" / "Fields.json") << R"({"objects": [)" << objects << "]}";
}

// Holds the data folder and the catalog that the frame loop points into, so both live as long as
// the test. Build may be called repeatedly in one test; each call overwrites the scene file and
// starts from a reset loop.
class FieldTableTest : public LoopFixture {
 protected:
  // Builds the scene up to its first frame: what is looked at is the build alone
  // (the components have not started; a scene built before is gone unstarted).
  std::vector<std::string> Build(const std::string& objects) {
    WriteScene(data_.path(), objects);
    FrameLoop::Get().Reset();
    // Set up before the catalog is made, so that complaints from reading the data count as well as
    // those from building the scene.
    LogLines log;
    content_ = std::make_unique<ContentCatalog>(data_.path());
    FrameLoop::Get().SetCatalog(content_.get());
    FrameLoop::Get().LoadScene(0);
    // The load is carried out in the frame that follows the request.
    RunFrames(1);
    std::vector<std::string> said;
    for (const auto& line : log.lines) {
      if (line.level != Log::Level::Info) said.push_back(line.text);
    }
    return said;
  }

  // Gives the field's value as JSON text, so a string comes back with its quotes. On failure the
  // reason comes back in place of the value, which lets tests search it like any other text.
  std::string Field(const std::string& object, const std::string& type, const std::string& field) {
    GameObject* found = scene().FindIncludingInactive(object);
    if (!found) return "no object " + object;
    std::string why;
    const auto value = ComponentRegistry::Get().PrintField(*found, type, field, why);
    return value ? value->dump() : why;
  }

  // Declared before the catalog, so it is destroyed after it: members go in reverse order.
  TempDir data_{"sundown-field-table"};
  std::unique_ptr<ContentCatalog> content_;
};

// Each bad value gives one warning naming the file, the object, the component and the
// key, and the field keeps the value a component without scene values has ("Plain").
TEST_F(FieldTableTest, EachBadValueGivesOneWarningAndKeepsTheDefault) {
  // Each row is built on an object "Bad", next to an object "Plain" with the same component and no
  // values. The warning is matched as a part of the logged line, so a row may leave out the file
  // name at its start.
  const struct {
    const char* type;
    const char* values;  // members of the component besides "type"
    const char* field;   // read back on both objects
    const char* warning;
  } cases[] = {
      {"CameraMoving", R"("smoothnes": 3)", "smoothing",
       R"(scenes/Fields.json, object Bad, CameraMoving: unknown key "smoothnes")"},
      {"CameraMoving", R"("smoothing": "fast")", "smoothing",
       R"(scenes/Fields.json, object Bad, CameraMoving: scene value "smoothing" should be a finite number)"},
      {"Text", R"("color": [1, 0])", "color", R"(object Bad, Text: scene value "color" should be [r, g, b])"},
      {"SnapScrolling", R"("carCount": 51)", "carCount",
       R"(object Bad, SnapScrolling: scene value "carCount" should be a whole number in 1..50)"},
      {"HouseAd", R"("seconds": 0.5)", "seconds", R"(object Bad, HouseAd: scene value "seconds" should be a number in 1..10)"},
      {"Rigidbody2D", R"("bodyType": "floaty")", "bodyType",
       R"(object Bad, Rigidbody2D: scene value "bodyType" should be one of "dynamic", "kinematic", "static")"},
      {"Championship", R"("noConnect": 7)", "noConnect",
       R"(object Bad, Championship: scene value "noConnect" should be a text table)"},
      {"CameraMoving", R"("target": "Nobody")", "target",
       R"(object Bad, CameraMoving: "target": no object named "Nobody" in the scene)"},
      {"CarManager", R"("cameraMoving": "Plain")", "cameraMoving",
       R"(object Bad, CarManager: "cameraMoving": the object "Plain" has no CameraMoving)"},
      {"HideUnderWindows", R"("windows": ["Plain", "Nobody"])", "windows",
       R"(object Bad, HideUnderWindows: "windows": no object named "Nobody" in the scene)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.values);
    const std::string type = c.type;
    const std::vector<std::string> said =
        Build(R"({"name": "Bad", "components": [{"type": ")" + type + R"(", )" + c.values + R"(}]},
                 {"name": "Plain", "components": [{"type": ")" + type + R"("}]})");
    // Joined only for the failure message, so that a wrong count shows which warnings came.
    std::string all;
    for (const auto& line : said) all += line + "\n";
    // An ASSERT, because the next line reads the first entry and an empty list has none.
    ASSERT_EQ(said.size(), 1u) << all;
    EXPECT_NE(said[0].find(c.warning), std::string::npos) << said[0];
    // A list keeps its length: the missing name leaves a null in its place. The field therefore
    // differs from Plain's and is compared with a literal.
    if (type == "HideUnderWindows") {
      // The names that were found still are.
      EXPECT_EQ(Field("Bad", type, c.field), R"(["Plain",null])");
    } else {
      EXPECT_EQ(Field("Bad", type, c.field), Field("Plain", type, c.field));
    }
  }
}

TEST_F(FieldTableTest, ValuesAtTheEndsOfTheirRangeAreTaken) {
  const std::vector<std::string> said = Build(
      R"({"name": "Low", "components": [{"type": "SnapScrolling", "carCount": 1, "snapSpeed": 0}]},
         {"name": "High", "components": [{"type": "SnapScrolling", "carCount": 50, "snapSpeed": 20}]})");
  // The streamed part is evaluated only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(said.empty()) << said.front();
  EXPECT_EQ(Field("Low", "SnapScrolling", "carCount"), "1");
  EXPECT_EQ(Field("High", "SnapScrolling", "carCount"), "50");
  // A float field prints with a decimal point, unlike the whole number carCount above.
  EXPECT_EQ(Field("High", "SnapScrolling", "snapSpeed"), "20.0");
}

// Two copies of one car: each car's references find its own wheel, not the first one
// built, for the race's components as for the world's.
TEST_F(FieldTableTest, EachCopyFindsTheObjectsOfItsOwnTree) {
  // A template with two marks: "%" for the car's name and "%m" for the wheel's mass. Both wheels
  // are called "Wheel", so the name alone cannot tell them apart.
  const std::string car = R"({"name": "%", "components": [{"type": "CarController", "wheelSpeed": "Wheel"}],
      "children": [{"name": "Wheel", "components": [{"type": "Rigidbody2D", "mass": %m}]}]})";
  auto named = [&](const std::string& name, const std::string& mass) {
    std::string text = car;
    // The name's mark comes first in the text, so looking for a bare "%" finds it and not the one
    // in "%m".
    text.replace(text.find('%'), 1, name);
    text.replace(text.find("%m"), 2, mass);
    return text;
  };
  const std::vector<std::string> said = Build(named("CarA", "2") + "," + named("CarB", "3"));
  EXPECT_TRUE(said.empty()) << said.front();
  // The masses tell the wheels apart: if the name led to the first wheel built, CarB would read 2
  // and not 3.
  for (const auto& [name, mass] : {std::pair{"CarA", 2.0f}, std::pair{"CarB", 3.0f}}) {
    const CarController* controller = scene().FindIncludingInactive(name)->GetComponent<CarController>();
    ASSERT_TRUE(controller->wheelSpeed) << name;
    EXPECT_EQ(controller->wheelSpeed->mass(), mass) << name;
    // Compares addresses, so the wheel's parent must be this very car and not just one of the same
    // name.
    EXPECT_EQ(&controller->wheelSpeed->gameObject().transform().parent()->gameObject(),
              scene().FindIncludingInactive(name));
  }
}

TEST_F(FieldTableTest, PrintReadsAValueBehindASetterAsItIsNowAndRefusesStructuredOnes) {
  Build(R"({"name": "Box", "components": [{"type": "Rigidbody2D", "mass": 4},
                                          {"type": "Button", "onClick": []}]})");
  GameObject* box = scene().FindIncludingInactive("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Field("Box", "Rigidbody2D", "mass"), "4.0");
  // Changed after the build, so the next read shows that printing asks the live component and not
  // the scene file.
  box->GetComponent<Rigidbody2D>()->SetMass(6.5f);
  EXPECT_EQ(Field("Box", "Rigidbody2D", "mass"), "6.5");
  EXPECT_EQ(Field("Box", "Rigidbody2D", "bodyType"), R"("dynamic")");
  // Three different refusals: a field with no single printed form, a field the type lacks, and a
  // component the object lacks.
  EXPECT_NE(Field("Box", "Button", "onClick").find("no one printed form"), std::string::npos);
  EXPECT_NE(Field("Box", "Button", "onDrag").find("Button has no scene value onDrag"), std::string::npos);
  EXPECT_NE(Field("Box", "Text", "text").find("Box has no Text"), std::string::npos);
}

// Null both when the type has no rows and when no row has the name, so callers check before using
// it. The pointer leads into the registry's own vector and must not be kept across a change to it.
const FieldInfo* Row(const std::string& type, const std::string& name) {
  const std::vector<FieldInfo>* rows = ComponentRegistry::Get().Rows(type);
  if (!rows) return nullptr;
  for (const FieldInfo& row : *rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// What the data check looks up: each row's kind, range, default and what it names.
TEST_F(FieldTableTest, ATypeDescribesItsRowsOnceBuilt) {
  // Holds one component of each type looked up below, because a type's rows are known only after
  // it has been built.
  Build(R"({"name": "A", "components": [{"type": "SnapScrolling", "carCount": 3}, {"type": "CarManager"},
                                        {"type": "AudioSource"}, {"type": "Rigidbody2D"}]})");
  const FieldInfo* count = Row("SnapScrolling", "carCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->kind, FieldKind::Int);
  ASSERT_TRUE(count->range);
  EXPECT_EQ(count->range->min, 1.0);
  EXPECT_EQ(count->range->max, 50.0);
  EXPECT_EQ(count->defaultValue, RecordSizes::kCars);  // the component's own, not the 3 of this scene
  const FieldInfo* camera = Row("CarManager", "cameraMoving");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->kind, FieldKind::Object);
  EXPECT_EQ(camera->refersTo, "CameraMoving");
  const FieldInfo* cars = Row("CarManager", "carControllers");
  ASSERT_NE(cars, nullptr);
  EXPECT_EQ(cars->kind, FieldKind::ObjectList);
  EXPECT_EQ(cars->refersTo, "CarController");
  ASSERT_NE(Row("AudioSource", "clip"), nullptr);
  EXPECT_EQ(Row("AudioSource", "clip")->names, NameOf::Clip);
  ASSERT_NE(Row("Rigidbody2D", "bodyType"), nullptr);
  EXPECT_EQ(Row("Rigidbody2D", "bodyType")->choices, (std::vector<std::string>{"dynamic", "kinematic", "static"}));
  EXPECT_EQ(Row("Rigidbody2D", "mass")->defaultValue, 1.0);
}

// The data check reports what the loader says about a scene, no more and no less.
TEST_F(FieldTableTest, TheDataCheckAndTheLoaderAgree) {
  const std::string objects =
      R"({"name": "Cam", "positon": [1, 2], "components": [{"type": "CameraMoving", "smoothing": "x",
           "target": "Nobody", "keepInview": 2}]},
         {"name": "Ad", "components": [{"type": "HouseAd", "seconds": 40}, {"type": "Canvas", "sortingOrder": 1.5}]})";
  std::vector<std::string> loader = Build(objects);
  // The six complaints are the unknown keys "positon" and "keepInview", the text for smoothing,
  // the missing target, 40 seconds where 10 is the most, and the fractional sortingOrder.
  ASSERT_EQ(loader.size(), 6u);

  const TempDir checked("sundown-field-table-check");
  WriteScene(checked.path() / "data", objects);
  std::ostringstream out;
  DataCheck(checked.path() / "data").Run(out);
  std::vector<std::string> check;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 is a prefix test; it drops the lines the check prints about other
    // things.
    if (line.rfind("scenes/Fields.json", 0) == 0) check.push_back(line);
  }
  // Sorting leaves the order of the messages out of the comparison. Duplicates stay, so a message
  // given twice by one side still fails.
  std::sort(loader.begin(), loader.end());
  std::sort(check.begin(), check.end());
  EXPECT_EQ(check, loader);
}

}  // namespace
