/*
 * Drops balls and boxes onto chain, polygon and box colliders and checks the height at which they
 * settle, so a single number shows whether the shape in the world is the one described. Scenes are
 * made inside Build, which lets values be set before the shapes enter the world, and are then
 * stepped long enough to come to rest. A resting shape's centre is expected at the height of the
 * surface plus half its own height.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/physics/PolygonCollider2D.h"
#include "support/LogLines.h"

namespace {

class PhysicsColliderTest : public PhysicsFixture {};

TEST_F(PhysicsColliderTest, ABoxLandsOnARoadWrittenLeftToRight) {
  struct Case {
    const char* name;
    std::vector<Vec2> road;
    bool mirroredParent;  // the road's object under a parent with scale (-1, 1)
  };
  const Case cases[] = {
      {"flat, a point every metre", FlatRoad(-10.0f, 10.0f, 0.0f, 1.0f), false},
      {"points repeated and 1 mm apart",
       {{-10.0f, 0.0f}, {-10.0f, 0.0f}, {-3.0f, 0.0f}, {-2.999f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}},
       false},
      {"under a mirrored parent", FlatRoad(-10.0f, 10.0f, 0.0f, 1.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    Rigidbody2D* crate = nullptr;
    Build([&] {
      GameObject* parent = nullptr;
      if (c.mirroredParent) {
        parent = &Object("Mirror", {0.0f, 0.0f});
        // This turns x into -x, so road points written from -10 to 10 run from 10 to -10 in the
        // world.
        parent->transform().localScale = {-1.0f, 1.0f};
      }
      Chain(Object("Road", {0.0f, 0.0f}, parent), c.road);
      GameObject& box = Object("Crate", {0.5f, 3.0f});
      crate = &Body(box, 50.0f);
      Box(box, {1.0f, 1.0f});
    });
    RunSeconds(2.0f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate->velocity().y, 0.0f, 0.05f);
  }
}

TEST_F(PhysicsColliderTest, AConcaveOutlineHoldsABallInItsNotch) {
  Rigidbody2D* ball = nullptr;
  Build([&] {
    // A U: its convex hull would be a 4 x 2 block with the ball resting on top.
    Object("Cup", {0.0f, 0.0f})
        .AddComponent<PolygonCollider2D>()
        .SetPoints({{-2.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {1.0f, 2.0f}, {1.0f, 0.5f}, {-1.0f, 0.5f}, {-1.0f, 2.0f},
                    {-2.0f, 2.0f}});
    GameObject& object = Object("Ball", {0.0f, 3.0f});
    ball = &Body(object);
    Circle(object, 0.3f);
  });
  RunSeconds(2.0f);
  // The notch floor is at 0.5, so a ball of radius 0.3 rests at 0.8; on top of the hull, at 2, it
  // would rest at 2.3.
  EXPECT_NEAR(ball->position().y, 0.8f, 0.03f);
}

TEST_F(PhysicsColliderTest, ShapesOnChildrenBelongToTheBodyAndItsObjectHearsThem) {
  Rigidbody2D* car = nullptr;
  GameObject* skid = nullptr;
  Build([&] {
    Chain(Object("Road", {0.0f, 0.0f}), FlatRoad(-10.0f, 10.0f, 0.0f, 1.0f));
    GameObject& body = Object("Car", {0.0f, 3.0f});
    car = &Body(body, 10.0f);
    Journal(body);
    skid = &Object("Skid", {0.0f, 2.0f}, &body);
    // Skid gets no Rigidbody2D of its own, so its box joins the body on its parent Car.
    Box(*skid, {2.0f, 0.2f});
    Journal(*skid);
  });
  RunSeconds(2.0f);
  // The skid hangs 1 m under the car and carries it.
  EXPECT_NEAR(car->position().y, 1.1f, 0.03f);
  EXPECT_NEAR(skid->transform().position().y, 0.1f, 0.03f);
  // One line per object, though the 2 m wide box spans more than one road edge.
  EXPECT_EQ(journal, (std::vector<std::string>{"Skid enter Road", "Car enter Road"}));
  EXPECT_EQ(car->mass(), 10.0f);
}

TEST_F(PhysicsColliderTest, AStaticColliderFollowsItsTransform) {
  GameObject* shelf = nullptr;
  Rigidbody2D* ball = nullptr;
  Build([&] {
    shelf = &Object("Shelf", {0.0f, 2.0f});
    Box(*shelf, {4.0f, 0.2f});
    GameObject& object = Object("Ball", {0.0f, 3.0f});
    ball = &Body(object);
    Circle(object, 0.25f);
  });
  RunSeconds(1.5f);
  EXPECT_NEAR(ball->position().y, 2.35f, 0.03f);

  // The shelf's top goes from 2.1 to -0.9, so the ball resting at 2.35 must start falling again
  // and settle at -0.65.
  shelf->transform().SetPosition({0.0f, -1.0f});
  RunSeconds(1.5f);
  EXPECT_NEAR(ball->position().y, -0.65f, 0.03f);
}

TEST_F(PhysicsColliderTest, ShapesBox2DWouldRejectAreLeftOutWithAWarning) {
  LogLines log;
  Rigidbody2D* ball = nullptr;
  Build([&] {
    Chain(Object("Dot", {0.0f, 0.0f}), {{0.0f, 1.0f}, {0.001f, 1.0f}});
    // Three points on one line enclose no area. Had a shape been made here, at 0.5, it would stop
    // the ball above the road.
    Object("Sliver", {0.0f, 0.0f}).AddComponent<PolygonCollider2D>().SetPoints({{-1.0f, 0.5f}, {0.0f, 0.5f}, {1.0f, 0.5f}});
    Chain(Object("Road", {0.0f, 0.0f}), FlatRoad(-5.0f, 5.0f, 0.0f, 1.0f));
    GameObject& object = Object("Ball", {0.0f, 3.0f});
    ball = &Body(object);
    Circle(object, 0.25f);
  });
  RunSeconds(1.5f);
  EXPECT_EQ(log.At(Log::Level::Warning).size(), 2u);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
}

}  // namespace
