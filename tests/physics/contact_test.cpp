/*
 * Checks which contact and trigger callbacks objects hear, how often, in what order and with what
 * data. ContactJournal components append lines to the fixture's one journal list, which tests
 * compare whole or through Count, and keep the latest Collision for closer checks. Tests that run
 * several scenes load a new one and clear the journal for each, since the list belongs to the
 * fixture and outlives a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"

namespace {

class PhysicsContactTest : public PhysicsFixture {
 protected:
  int Count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }
};

TEST_F(PhysicsContactTest, ABallRollingOverManyEdgesHearsOneEnterAndOneExit) {
  Rigidbody2D* ball = nullptr;
  Build([&] {
    GameObject& road = Object("Road", {0.0f, 0.0f});
    Chain(road, FlatRoad(0.0f, 30.0f, 0.0f, 0.25f));  // 120 edges
    Journal(road);
    GameObject& object = Object("Ball", {1.0f, 0.5f});
    ball = &Body(object);
    ball->SetVelocity({10.0f, 0.0f});
    Circle(object, 0.5f);
    Journal(object);
  });
  // At 10 m/s from x = 1 the ball gets no further than about 21 in 2 s, still on the 30 m road, so
  // no exit may be heard yet.
  RunSeconds(2.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Road enter Ball", "Ball enter Road"}));
  RunSeconds(3.0f);
  ASSERT_GT(ball->position().x, 31.0f);  // rolled off the far end
  EXPECT_EQ(Count("Ball enter Road"), 1);
  EXPECT_EQ(Count("Road enter Ball"), 1);
  EXPECT_EQ(Count("Ball exit Road"), 1);
  EXPECT_EQ(Count("Road exit Ball"), 1);
}

TEST_F(PhysicsContactTest, AnEnterCarriesTheOtherSideTheImpactAndThePoint) {
  ContactJournal* ballEars = nullptr;
  ContactJournal* groundEars = nullptr;
  Collider* ballShape = nullptr;
  Collider* groundShape = nullptr;
  Build([&] {
    GameObject& ground = Object("Ground", {0.0f, -1.0f});
    groundShape = &Box(ground, {20.0f, 2.0f});
    groundEars = &Journal(ground);
    GameObject& object = Object("Ball", {2.0f, 5.5f});
    Body(object);
    ballShape = &Circle(object, 0.5f);
    ballEars = &Journal(object);
  });
  RunSeconds(1.5f);
  // lastEnter holds only the latest hit, so exactly one enter makes it the landing itself and not
  // a later bounce.
  ASSERT_EQ(Count("Ball enter Ground"), 1);
  ASSERT_EQ(Count("Ground enter Ball"), 1);

  const Collision& heard = ballEars->lastEnter;
  EXPECT_EQ(heard.otherObject->name, "Ground");
  EXPECT_EQ(heard.otherCollider, groundShape);
  EXPECT_EQ(heard.ownCollider, ballShape);
  // Falling 5 m: about 9.9 m/s down; the ground comes up at it relative to the ball.
  EXPECT_NEAR(heard.relativeVelocity.y, 9.9f, 0.3f);
  EXPECT_NEAR(heard.point.x, 2.0f, 0.05f);
  EXPECT_NEAR(heard.point.y, 0.0f, 0.05f);
  EXPECT_EQ(groundEars->lastEnter.otherCollider, ballShape);
  // Each side gets the other's velocity minus its own, so the ground's copy has the opposite sign.
  EXPECT_NEAR(groundEars->lastEnter.relativeVelocity.y, -heard.relativeVelocity.y, 1e-4f);
}

TEST_F(PhysicsContactTest, TriggerEnterAndExitReachBothSidesWithTheOtherCollider) {
  Build([&] {
    GameObject& gate = Object("Gate", {0.0f, 5.0f});
    Box(gate, {4.0f, 1.0f}).SetTrigger(true);
    Journal(gate);
    GameObject& object = Object("Ball", {0.0f, 8.0f});
    Body(object);
    Circle(object, 0.25f);
    Journal(object);
  });
  // The ball first touches the gate at y = 5.75 and is clear of it at 4.25; 2 s of free fall
  // covers about 19.6 m, well past both.
  RunSeconds(2.0f);
  EXPECT_EQ(Count("Gate trigger-enter Ball"), 1);
  EXPECT_EQ(Count("Ball trigger-enter Gate"), 1);
  EXPECT_EQ(Count("Gate trigger-exit Ball"), 1);
  EXPECT_EQ(Count("Ball trigger-exit Gate"), 1);
  EXPECT_EQ(journal.size(), 4u);  // no solid contact: a trigger does not stop the ball
  const auto firstExit = std::find_if(journal.begin(), journal.end(),
                                      [](const std::string& line) { return line.find("exit") != std::string::npos; });
  // Index 2 means both enters come before either exit.
  EXPECT_EQ(firstExit - journal.begin(), 2);
}

// At its object's first hit, destroys itself or what it hit.
class DestroyOnHit final : public Component {
 public:
  explicit DestroyOnHit(bool destroyOther) : destroyOther_(destroyOther) {}
  void OnCollisionEnter(const Collision& collision) override {
    // A ball that destroyed the crate goes on to hit the ground; without this flag it would
    // destroy that too and leave nothing for the next ball to land on.
    if (done_) return;
    done_ = true;
    scene().Destroy(destroyOther_ ? collision.otherObject : &gameObject());
  }

 private:
  bool destroyOther_;
  bool done_ = false;
};

TEST_F(PhysicsContactTest, DestroyingAnObjectInsideOnCollisionEnterIsSafe) {
  struct Case {
    const char* name;
    bool destroyOther;
    const char* destroyed;
  };
  const Case cases[] = {{"the ball destroys itself", false, "Ball"}, {"the ball destroys the crate", true, "Crate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    // Cleared after Load, so lines the old scene may write as it goes do not count in this case.
    journal.clear();
    Build([&] {
      Box(Object("Ground", {0.0f, -1.0f}), {20.0f, 2.0f});
      GameObject& crate = Object("Crate", {0.0f, 0.5f});
      Body(crate, 5.0f);
      Box(crate, {1.0f, 1.0f});
      Journal(crate);
      GameObject& ball = Object("Ball", {0.0f, 3.0f});
      Body(ball);
      Circle(ball, 0.25f);
      ball.AddComponent<DestroyOnHit>(c.destroyOther);
    });
    RunSeconds(1.5f);
    EXPECT_EQ(scene().Find(c.destroyed), nullptr);
    if (!c.destroyOther) {
      // The crate lives on: if it heard of the ball, it heard it go.
      EXPECT_EQ(Count("Crate enter Ball"), Count("Crate exit (gone)"));
    }

    // The world goes on: a new ball lands where the crate (or the first ball) was.
    Rigidbody2D* next = nullptr;
    // No Load here: the ball must land in the same world that lost an object during a callback.
    Build([&] {
      GameObject& ball = Object("Next", {3.0f, 3.0f});
      next = &Body(ball);
      Circle(ball, 0.25f);
    });
    RunSeconds(1.5f);
    EXPECT_NEAR(next->position().y, 0.25f, 0.03f);
  }
}

TEST_F(PhysicsContactTest, TheSameSceneHearsTheSameContactsInTheSameOrder) {
  auto run = [this](const char* name) {
    Load(name, {});
    journal.clear();
    Build([&] {
      GameObject& road = Object("Road", {0.0f, 0.0f});
      Chain(road, {{-6.0f, 3.0f}, {-2.0f, 0.0f}, {2.0f, 0.0f}, {6.0f, 3.0f}});
      Journal(road);
      for (int i = 0; i < 8; ++i) {
        GameObject& ball = Object("Ball" + std::to_string(i), {-3.5f + static_cast<float>(i), 2.0f + 0.7f * static_cast<float>(i % 3)});
        Body(ball);
        Circle(ball, 0.3f);
        Journal(ball);
      }
    });
    RunSeconds(3.0f);
    // Returned by value, so the clear in the second run leaves the first result intact.
    return journal;
  };
  const std::vector<std::string> first = run("first");
  // Eight balls each meeting the road once give 16 lines, two per contact, so a longer list holds
  // more than those first landings to put in order.
  ASSERT_GT(first.size(), 16u);  // balls meet the road and each other
  EXPECT_EQ(run("second"), first);
}

}  // namespace
