/*
 * Checks Rigidbody2D against hand-worked mechanics: small scenes are built through the fixture,
 * run for some seconds or steps, then read back as velocity, pose or contact journal. The table
 * tests keep one order for each row: Load, Build, run, compare. The lambda given to Build fills
 * pointers declared just before it, and the row reads them once Build has returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics/PhysicsFixture.h"

namespace {

// Calls a function with its object's body in every FixedUpdate, counting the steps.
class EachStep final : public Component {
 public:
  explicit EachStep(std::function<void(Rigidbody2D&, int step)> action) : action_(std::move(action)) {}
  // The body is looked up at each step and used without a check, so the object must carry a
  // Rigidbody2D. The post-increment makes the first call step 0, so a limit of 1 means a single
  // push.
  void FixedUpdate() override { action_(*gameObject().GetComponent<Rigidbody2D>(), step_++); }

 private:
  std::function<void(Rigidbody2D&, int)> action_;
  int step_ = 0;
};

class PhysicsRigidbodyTest : public PhysicsFixture {};

TEST_F(PhysicsRigidbodyTest, GravityScaleAndWorldGravityGiveTheFallSpeed) {
  struct Case {
    const char* name;
    Vec2 worldGravity;
    float gravityScale;
    float expectedVy;  // after 1 s
  };
  const Case cases[] = {
      {"earth", {0.0f, -9.81f}, 1.0f, -9.81f},
      {"weightless", {0.0f, -9.81f}, 0.0f, 0.0f},
      {"floating up", {0.0f, -9.81f}, -3.0f, 29.43f},
      {"heavier world", {0.0f, -20.0f}, 1.0f, -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    Rigidbody2D* body = nullptr;
    Build([&] {
      GameObject& ball = Object("Ball", {0.0f, 0.0f});
      body = &Body(ball);
      body->SetGravityScale(c.gravityScale);
      Circle(ball, 0.5f);
    });
    PhysicsWorld::Of(scene()).SetGravity(c.worldGravity);
    // One second is 50 steps of 0.02 s. With velocity updated before position the fall is g *
    // 0.02^2 * (1 + 2 + ... + 50) = 0.51 g, not the textbook 0.5 g, hence the factor below; earth
    // ends near y = -5.003.
    RunSeconds(1.0f);
    EXPECT_NEAR(body->velocity().y, c.expectedVy, 0.01f);
    // The transform carries the body's pose: s = v t / 2 for the steps taken.
    EXPECT_NEAR(body->transform().position().y, c.expectedVy * 0.51f, std::fabs(c.expectedVy) * 0.02f + 1e-4f);
  }
}

TEST_F(PhysicsRigidbodyTest, ForcesLastOneStepAndImpulsesActAtOnce) {
  struct Case {
    const char* name;
    ForceMode2D mode;
    int pushSteps;       // how many FixedUpdates push
    float expectedVx;    // after 1 s; mass 2, push 10
  };
  const Case cases[] = {
      {"force every step", ForceMode2D::Force, 1000, 5.0f},  // F t / m
      {"force in one step", ForceMode2D::Force, 1, 0.1f},    // F dt / m: not carried over
      {"one impulse", ForceMode2D::Impulse, 1, 5.0f},        // J / m
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    Rigidbody2D* body = nullptr;
    Build([&] {
      GameObject& crate = Object("Crate", {0.0f, 0.0f});
      body = &Body(crate, 2.0f);
      body->SetGravityScale(0.0f);
      Box(crate, {1.0f, 1.0f});
      // The row is captured by value, so the stored action owns its copy. 1000 is far above the 50
      // steps run and so pushes throughout, while 1 gives 10 * 0.02 / 2 = 0.1 m/s.
      crate.AddComponent<EachStep>([c](Rigidbody2D& pushed, int step) {
        if (step < c.pushSteps) pushed.AddForce({10.0f, 0.0f}, c.mode);
      });
    });
    RunSeconds(1.0f);
    EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-3f);
  }
}

TEST_F(PhysicsRigidbodyTest, TheSetMassHoldsWhateverTheShapes) {
  struct Case {
    const char* name;
    std::function<void(PhysicsFixture&, GameObject&)> shapes;
    Vec2 centerOfMass;  // the solid shapes' centroid
  };
  // The wheel of radius 0.6 has area 1.131 and the box area 1, so the wheel's share is 1.131 /
  // 2.131 = 0.531. With the box at the origin and the wheel at (1, -1), the centroid is (0.531,
  // -0.531).
  const float wheelArea = 3.14159265f * 0.36f;
  const float childShare = wheelArea / (1.0f + wheelArea);
  const Case cases[] = {
      {"small box", [](PhysicsFixture& t, GameObject& o) { t.Box(o, {1.0f, 1.0f}); }, {0.0f, 0.0f}},
      {"large box", [](PhysicsFixture& t, GameObject& o) { t.Box(o, {3.0f, 3.0f}); }, {0.0f, 0.0f}},
      {"box with a large trigger off to the side",
       [](PhysicsFixture& t, GameObject& o) {
         t.Box(o, {1.0f, 1.0f});
         // At radius 5 this circle has about 78 times the box's area, so counting it would drag
         // the centre almost to x = 3.
         CircleCollider2D& area = t.Circle(o, 5.0f);
         area.SetTrigger(true);
         area.SetOffset({3.0f, 0.0f});
       },
       {0.0f, 0.0f}},
      {"shapes on a child",
       [](PhysicsFixture& t, GameObject& o) {
         t.Box(o, {1.0f, 1.0f});
         t.Circle(t.Object("Wheel", {1.0f, -1.0f}, &o), 0.6f);
       },
       {childShare, -childShare}},
      {"only a chain", [](PhysicsFixture& t, GameObject& o) { t.Chain(o, {{-1.0f, 0.0f}, {1.0f, 0.0f}}); },
       {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    Rigidbody2D* body = nullptr;
    Build([&] {
      GameObject& object = Object("Body", {0.0f, 0.0f});
      body = &Body(object, 4.0f);
      body->SetGravityScale(0.0f);
      c.shapes(*this, object);
    });
    EXPECT_NEAR(body->worldCenterOfMass().x, c.centerOfMass.x, 1e-3f);
    EXPECT_NEAR(body->worldCenterOfMass().y, c.centerOfMass.y, 1e-3f);
    // No step runs between the impulse and the reading. 8 / 4 adds 2 m/s; after the mass is
    // doubled the velocity is kept and the same impulse adds 8 / 8 = 1, giving 3.
    body->AddForce({8.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
    body->SetMass(8.0f);
    body->AddForce({8.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);
    EXPECT_GT(body->inertia(), 0.0f);
  }
}

TEST_F(PhysicsRigidbodyTest, AngularVelocityIsInDegrees) {
  Rigidbody2D* body = nullptr;
  Build([&] {
    GameObject& wheel = Object("Wheel", {0.0f, 0.0f});
    body = &Body(wheel);
    body->SetGravityScale(0.0f);
    // Damping would slow the wheel during the second and spoil both the speed and the quarter turn
    // expected below.
    body->SetAngularDamping(0.0f);
    Circle(wheel, 0.5f);
  });
  body->SetAngularVelocity(90.0f);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 90.0f);
  RunSeconds(1.0f);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
  EXPECT_NEAR(body->transform().rotation(), 90.0f, 0.01f);
  // Box2D's counter-clockwise is the transform's.
  EXPECT_NEAR(body->transform().TransformPoint({1.0f, 0.0f}).y, 1.0f, 1e-3f);
}

TEST_F(PhysicsRigidbodyTest, MovingTheTransformTeleportsTheBody) {
  Rigidbody2D* body = nullptr;
  Build([&] {
    Box(Object("Ground", {0.0f, -1.0f}), {40.0f, 2.0f});
    GameObject& crate = Object("Crate", {0.0f, 0.5f});
    body = &Body(crate);
    Box(crate, {1.0f, 1.0f});
  });
  // The ground's top is at -1 + 1 = 0, so a 1 m crate rests with its centre at 0.5.
  RunSeconds(1.0f);
  EXPECT_NEAR(body->position().y, 0.5f, 0.03f);

  body->transform().SetPosition({5.0f, 3.0f});
  body->transform().SetRotation(30.0f);
  Steps(1);
  EXPECT_NEAR(body->position().x, 5.0f, 1e-4f);
  EXPECT_LT(body->position().y, 3.0f);  // it fell for one step from there
  EXPECT_GT(body->position().y, 2.9f);
  EXPECT_NEAR(body->rotation(), 30.0f, 0.5f);
  RunSeconds(2.0f);
  // Landed on a corner and tipped over onto a side.
  EXPECT_NEAR(body->position().x, 5.0f, 0.6f);
  EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
  // The remainder lies between -45 and 45, so a crate on whichever side passes: 91 degrees gives 1
  // and 89.5 gives -0.5.
  EXPECT_NEAR(std::remainder(body->rotation(), 90.0f), 0.0f, 1.0f);
}

TEST_F(PhysicsRigidbodyTest, ABodyOutOfTheSimulationTouchesNothingAndEndsItsContacts) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, bool in)> set;
  };
  const Case cases[] = {
      {"object inactive", [](GameObject& o, bool in) { o.SetActive(in); }},
      {"not simulated", [](GameObject& o, bool in) { o.GetComponent<Rigidbody2D>()->SetSimulated(in); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    // The journal outlives a row, so the last row's entries would break the exact comparison
    // below.
    journal.clear();
    GameObject* crate = nullptr;
    Rigidbody2D* ball = nullptr;
    Build([&] {
      GameObject& ground = Object("Ground", {0.0f, -1.0f});
      Box(ground, {40.0f, 2.0f});
      Journal(ground);
      crate = &Object("Crate", {0.0f, 0.5f});
      Body(*crate);
      Box(*crate, {1.0f, 1.0f});
    });
    RunSeconds(1.0f);
    // A single entry proves that the resting contact did not flicker, and that the journal is not
    // empty when back() is called.
    ASSERT_EQ(journal, (std::vector<std::string>{"Ground enter Crate"}));

    c.set(*crate, false);
    Steps(1);
    EXPECT_EQ(journal.back(), "Ground exit Crate");
    // A ball dropped onto the crate's place falls through it to the ground.
    Build([&] {
      // With the crate still solid the ball would stop on its top, at y = 1.25 instead of 0.25.
      GameObject& object = Object("Ball", {0.0f, 3.0f});
      ball = &Body(object);
      Circle(object, 0.25f);
    });
    RunSeconds(2.0f);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);

    // The ball now lies where the crate will return, so it is moved 5 m aside to keep the two from
    // overlapping.
    ball->transform().SetPosition({5.0f, 0.25f});
    c.set(*crate, true);
    Steps(2);
    EXPECT_EQ(journal.back(), "Ground enter Crate");
  }
}

}  // namespace
