#include <gtest/gtest.h>

#include "PhysicsFixture.h"

// A step visits only the bodies of active objects, skips reading back bodies that
// have not moved, and reads transforms through their caches. These cases move
// things where a stale list or cache would leave a body behind.

namespace {

class PhysicsSteppingTest : public PhysicsFixture {
 protected:
  // A crate resting on a wide floor, asleep after a few seconds.
  Rigidbody2D& RestingCrate(GameObject* parent = nullptr) {
    Rigidbody2D* body = nullptr;
    Build([&] {
      Box(Object("Floor", {0.0f, -1.0f}), {200.0f, 2.0f});
      GameObject& crate = Object("Crate", {0.0f, 0.5f}, parent);
      body = &Body(crate);
      Box(crate, {1.0f, 1.0f});
    });
    RunSeconds(3.0f);
    return *body;
  }
};

TEST_F(PhysicsSteppingTest, ABodySwitchedOffMovedAndSwitchedBackOnCarriesOnFromWhereItWasPut) {
  Rigidbody2D& crate = RestingCrate();
  ASSERT_TRUE(crate.IsSleeping());
  crate.gameObject().SetActive(false);
  Steps(3);
  crate.transform().SetPosition({20.0f, 4.0f});
  Steps(3);
  crate.gameObject().SetActive(true);
  Steps(1);
  EXPECT_NEAR(crate.position().x, 20.0f, 1e-4f);
  EXPECT_LT(crate.position().y, 4.0f);  // falling from there, not back at the old place
  EXPECT_GT(crate.position().y, 3.9f);
  RunSeconds(2.0f);
  EXPECT_NEAR(crate.position().x, 20.0f, 0.01f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsSteppingTest, ASleepingBodyFollowsAParentMovedByGameCode) {
  GameObject* holder = nullptr;
  Build([&] { holder = &Object("Holder", {0.0f, 0.0f}); });
  Rigidbody2D& crate = RestingCrate(holder);
  ASSERT_TRUE(crate.IsSleeping());
  const Vec2 rest = crate.position();
  // Only the parent's local field changes: the crate's own fields stay as they were.
  holder->transform().localPosition = {8.0f, 3.0f};
  Steps(1);
  EXPECT_FALSE(crate.IsSleeping());
  EXPECT_NEAR(crate.position().x, rest.x + 8.0f, 1e-3f);
  EXPECT_LT(crate.position().y, rest.y + 3.0f);
  EXPECT_GT(crate.position().y, rest.y + 2.9f);
  RunSeconds(2.0f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate.position().x, 8.0f, 0.01f);
}

TEST_F(PhysicsSteppingTest, ABodyStopsWhileItsObjectIsOffAndMovesOnOnceItIsBack) {
  GameObject* ball = nullptr;
  Build([&] {
    Box(Object("Floor", {0.0f, -1.0f}), {200.0f, 2.0f});
    ball = &Object("Ball", {0.0f, 5.0f});
    Body(*ball);
    Circle(*ball, 0.25f);
  });
  Steps(5);
  const Vec2 at = ball->transform().position();
  ASSERT_LT(at.y, 5.0f);
  ball->SetActive(false);
  // Another body comes while the ball is off, so the step's list is made without it.
  Build([&] {
    GameObject& other = Object("Other", {10.0f, 5.0f});
    Body(other);
    Circle(other, 0.25f);
  });
  Steps(5);
  EXPECT_EQ(ball->transform().position(), at);
  ball->SetActive(true);
  Steps(1);
  EXPECT_LT(ball->transform().position().y, at.y);
}

}  // namespace
