/*
 * Checks that collision filters take effect on contacts that already exist, can be undone, and,
 * for the layer matrix, carry over to later scenes. MakeCrateOnGround builds the same resting
 * crate for each case and refills the shared pointers, which must happen after each Load because
 * they point into the current scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"

namespace {

constexpr int kCrateLayer = 8;
constexpr int kGroundLayer = 9;

class PhysicsFilteringTest : public PhysicsFixture {
 protected:
  // A crate resting on thick ground, each on its own layer.
  void MakeCrateOnGround() {
    Build([&] {
      ground = &Object("Ground", {0.0f, -2.0f});
      ground->layer = kGroundLayer;
      groundShape = &Box(*ground, {20.0f, 4.0f});
      GameObject& object = Object("Crate", {0.0f, 0.5f});
      object.layer = kCrateLayer;
      crate = &Body(object);
      crateShape = &Box(object, {1.0f, 1.0f});
      Journal(object);
    });
  }

 public:
  // Public because the case lambdas reach these through a PhysicsFilteringTest reference, which
  // protected access from a derived test class does not allow.
  GameObject* ground = nullptr;
  Collider* groundShape = nullptr;
  Rigidbody2D* crate = nullptr;
  Collider* crateShape = nullptr;
};

TEST_F(PhysicsFilteringTest, AnIgnoreEndsAnOngoingContactAtTheNextStepAndUndoingItRestoresIt) {
  struct Case {
    const char* name;
    std::function<void(PhysicsFilteringTest&, bool ignore)> apply;
  };
  const Case cases[] = {
      {"layer matrix", [](PhysicsFilteringTest&, bool ignore) {
         Physics2D::IgnoreLayerCollision(kCrateLayer, kGroundLayer, ignore);
       }},
      {"collider pair", [](PhysicsFilteringTest& t, bool ignore) {
         Physics2D::IgnoreCollision(*t.crateShape, *t.groundShape, ignore);
       }},
      {"crate moved to an ignored layer", [](PhysicsFilteringTest& t, bool ignore) {
         // Layer 10 ignores the ground in both calls; what switches is the crate's own layer, 10
         // while ignoring and 8 after.
         Physics2D::IgnoreLayerCollision(kCrateLayer + 2, kGroundLayer);
         t.crate->gameObject().layer = ignore ? kCrateLayer + 2 : kCrateLayer;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics2D::ResetLayerCollisions();
    Load(c.name, {});
    journal.clear();
    MakeCrateOnGround();
    RunSeconds(1.0f);
    ASSERT_EQ(journal, (std::vector<std::string>{"Crate enter Ground"}));
    ASSERT_TRUE(crate->IsSleeping());  // the change must reach a contact Box2D no longer updates

    c.apply(*this, true);
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Crate enter Ground", "Crate exit Ground"}));
    RunSeconds(0.5f);
    EXPECT_LT(crate->position().y, -0.5f);  // falling through the ground

    // Lifted out of the ground before collisions return, so the crate lands on the top instead of
    // starting inside the box.
    crate->transform().SetPosition({0.0f, 2.0f});
    c.apply(*this, false);
    RunSeconds(1.5f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
    EXPECT_EQ(journal.back(), "Crate enter Ground");
    EXPECT_EQ(journal.size(), 3u);
  }
}

TEST_F(PhysicsFilteringTest, TheLayerMatrixOutlivesTheScene) {
  Physics2D::IgnoreLayerCollision(kCrateLayer, kGroundLayer);
  Load("next scene", {});
  MakeCrateOnGround();
  // Asked in the reverse order of the call above: the pair has no direction.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGroundLayer, kCrateLayer));
  RunSeconds(0.5f);
  // Half a second of free fall takes the crate from 0.5 to about -0.7.
  EXPECT_LT(crate->position().y, -0.5f);

  Physics2D::IgnoreLayerCollision(kCrateLayer, kGroundLayer, false);
  Load("third scene", {});
  MakeCrateOnGround();
  RunSeconds(0.5f);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
}

}  // namespace
