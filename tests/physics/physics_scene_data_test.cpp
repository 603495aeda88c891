/*
 * Writes a small scene as JSON to a temporary folder, loads it through the content catalog, and
 * checks that the components hold the written values and that the result behaves in the physics
 * world. One car's references all resolve; the other names things that do not exist, so the same
 * load covers both reading and recovery. The log capture is a fixture member, so warnings raised
 * during loading can be checked afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentCatalog.h"
#include "physics/PhysicsFixture.h"
#include "platform/physics/PhysicsMaterials.h"
#include "platform/physics/WheelJoint2D.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// Two cars whose wheels have the same names, on a road with a named material; the
// second car names a material and a body the scene does not have.
constexpr const char* kGarage = R"({"objects": [
  {"name": "Materials", "components": [
    {"type": "PhysicsMaterials", "materials": [{"name": "Road", "friction": 0.9, "bounciness": 0.1}]}]},
  {"name": "Road", "layer": 9, "components": [
    {"type": "ChainCollider2D", "points": [[-20, 0], [0, 0], [20, 0]], "material": "Road"}]},
  {"name": "Car", "position": [0, 1.3], "components": [
    {"type": "Rigidbody2D", "bodyType": "dynamic", "mass": 800, "gravityScale": 1},
    {"type": "BoxCollider2D", "size": [3, 0.6], "offset": [0, 0.1]},
    {"type": "WheelJoint2D", "connectedBody": "Wheel", "anchor": [1, -0.9], "axis": [0, 1],
     "frequency": 4, "dampingRatio": 0.7, "motorSpeed": -360, "maxMotorTorque": 3000, "useMotor": false}],
   "children": [
    {"name": "Wheel", "position": [1, -0.9], "components": [
      {"type": "Rigidbody2D", "mass": 20}, {"type": "CircleCollider2D", "radius": 0.4}]}]},
  {"name": "Car2", "position": [10, 1.3], "components": [
    {"type": "Rigidbody2D", "bodyType": "rocket", "mass": 500},
    {"type": "BoxCollider2D", "size": [3, 0.6], "material": "Tyre"},
    {"type": "WheelJoint2D", "connectedBody": "Wheel", "anchor": [1, -0.9]},
    {"type": "WheelJoint2D", "connectedBody": "Spare", "anchor": [-1, -0.9]}],
   "children": [
    {"name": "Wheel", "position": [1, -0.9], "components": [
      {"type": "Rigidbody2D", "mass": 20}, {"type": "CircleCollider2D", "radius": 0.4}]}]}
]})";

class PhysicsSceneDataTest : public PhysicsFixture {
 protected:
  // Order matters: the files must be written before the scene is loaded from them, and the catalog
  // must be set before a scene is asked for by index.
  void SetUp() override {
    PhysicsFixture::SetUp();
    std::filesystem::create_directories(data.path() / "scenes");
    // The stream is a temporary, so the file is closed, and its text written out, at the end of
    // the statement.
    std::ofstream(data.path() / "scenes" / "build.json") << R"(["Garage"])";
    std::ofstream(data.path() / "scenes" / "Garage.json") << kGarage;
    content = std::make_unique<ContentCatalog>(data.path());
    FrameLoop::Get().SetCatalog(content.get());
    // Index 0 is Garage, the one entry in build.json.
    FrameLoop::Get().LoadScene(0);
    RunFrames(2);
  }

  // T may be a base such as Collider, which finds the object's shape whatever its kind. The index
  // tells apart components of one type, as with Car2's two wheel joints, and at() throws when it
  // is out of range.
  template <class T>
  T& On(const char* objectName, int index = 0) {
    GameObject* object = scene().FindIncludingInactive(objectName);
    EXPECT_NE(object, nullptr) << objectName;
    return *object->GetComponents<T>().at(static_cast<std::size_t>(index));
  }

  LogLines log;
  TempDir data;
  // Members are destroyed in reverse order, so the catalog goes before the folder it was built on.
  std::unique_ptr<ContentCatalog> content;
};

TEST_F(PhysicsSceneDataTest, TheScenesValuesMakeACarThatStandsOnTheRoad) {
  Rigidbody2D& car = On<Rigidbody2D>("Car");
  EXPECT_EQ(car.mass(), 800.0f);
  // Compared by address: the road must share the scene's material object, not hold a copy with
  // equal values.
  EXPECT_EQ(On<Collider>("Road").sharedMaterial(), PhysicsMaterials::Find(scene(), "Road"));
  EXPECT_FLOAT_EQ(On<Collider>("Road").friction(), 0.9f);
  EXPECT_FLOAT_EQ(On<Collider>("Road").bounciness(), 0.1f);

  WheelJoint2D& joint = On<WheelJoint2D>("Car");
  Transform* ownWheel = car.transform().Find("Wheel");
  ASSERT_NE(ownWheel, nullptr);
  EXPECT_EQ(joint.connectedBody(), ownWheel->gameObject().GetComponent<Rigidbody2D>());
  // The motor values from the data are kept while the motor stays off.
  EXPECT_FALSE(joint.useMotor());
  EXPECT_EQ(joint.motor().motorSpeed, -360.0f);
  EXPECT_EQ(joint.motor().maxMotorTorque, 3000.0f);
  EXPECT_EQ(joint.suspension().frequency, 4.0f);

  // The wheel's centre starts at 1.3 - 0.9 = 0.4, equal to its radius, so it touches the road from
  // the start.
  RunSeconds(2.0f);
  EXPECT_TRUE(joint.IsMade());
  // Standing on its wheel and its front, the body's box clear of the road.
  EXPECT_GT(car.position().y, 0.6f);
  EXPECT_LT(std::fabs(car.velocity().y), 0.1f);
}

TEST_F(PhysicsSceneDataTest, NamesTheSceneLacksAreWarnedAboutAndHarmless) {
  WheelJoint2D& wheel = On<WheelJoint2D>("Car2", 0);
  WheelJoint2D& spare = On<WheelJoint2D>("Car2", 1);
  // Car2's "Wheel" is its own child, not the first car's.
  EXPECT_EQ(&wheel.connectedBody()->gameObject(), &scene().FindIncludingInactive("Car2")->transform().GetChild(0)->gameObject());
  EXPECT_FALSE(spare.enabled());  // rather than pinning the car to the world
  EXPECT_EQ(On<Collider>("Car2").sharedMaterial(), nullptr);
  EXPECT_EQ(On<Rigidbody2D>("Car2").bodyType(), RigidbodyType2D::Dynamic);

  const auto warnings = log.At(Log::Level::Warning);
  // Matches part of a line, so the rest of a warning's wording is free to change.
  auto warned = [&](const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(warned("\"Tyre\""));
  EXPECT_TRUE(warned("\"Spare\""));
  EXPECT_TRUE(warned("bodyType"));

  RunSeconds(2.0f);
  EXPECT_TRUE(wheel.IsMade());
  EXPECT_LT(On<Rigidbody2D>("Car2").position().y, 1.3f);  // it fell onto the road, unpinned
}

}  // namespace
