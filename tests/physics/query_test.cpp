/*
 * Casts rays and circles into a fixed row of three boxes and checks which collider is reported and
 * where. The boxes cover x from 2.5 to 3.5, 5.5 to 6.5 and 8.5 to 9.5, each on its own layer, so a
 * layer mask alone can pick out one of them. The tests do not step the scene between building and
 * asking, so shapes must be findable once Build returns.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "physics/PhysicsFixture.h"

namespace {

class PhysicsQueryTest : public PhysicsFixture {
 protected:
  // Three 1 m boxes along +x on layers 1, 2 and 3; the last is a trigger.
  void SetUp() override {
    PhysicsFixture::SetUp();
    Build([&] {
      for (int i = 1; i <= 3; ++i) {
        GameObject& object = Object("Box" + std::to_string(i), {3.0f * static_cast<float>(i), 0.0f});
        object.layer = i;
        Box(object, {1.0f, 1.0f}).SetTrigger(i == 3);
      }
    });
  }
  static std::uint32_t Layers(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    // One bit per layer: {2} gives 4, {1, 3} gives 10.
    for (int layer : layers) mask |= 1u << layer;
    return mask;
  }
};

TEST_F(PhysicsQueryTest, ARayStopsAtTheNearestColliderItMayHit) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    bool triggers;
    const char* hit;  // nullptr: nothing
    float distance;
  };
  const Case cases[] = {
      {"every layer", Physics2D::kAllLayers, true, "Box1", 2.5f},
      {"layer 2 only", Layers({2}), true, "Box2", 5.5f},
      {"a trigger's layer", Layers({3}), true, "Box3", 8.5f},
      {"triggers excluded", Layers({3}), false, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direction has length 2, yet distances are expected in metres: 2.5 to Box1, not 1.25.
    const auto hit = Physics2D::Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 20.0f, c.mask, c.triggers);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    EXPECT_NEAR(hit->point.x, c.distance, 0.02f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  }
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.0f).has_value());  // stops short of Box1
}

TEST_F(PhysicsQueryTest, ACircleFindsWhatItOverlaps) {
  const Collider* inside = Physics2D::OverlapCircle({6.0f, 0.0f}, 0.2f);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->gameObject().name, "Box2");
  // Between Box1 and Box2, reaching both.
  const Collider* both = Physics2D::OverlapCircle({4.5f, 0.0f}, 1.1f);
  // The circle spans x from 3.4 to 5.6, reaching 0.1 into each box.
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->gameObject().name, "Box1");  // the first made comes first
  EXPECT_EQ(PhysicsWorld::Of(scene()).OverlapCircleAll({4.5f, 0.0f}, 1.1f).size(), 2u);
  // Box1 is touched as well, but its layer is masked out, so the later box is returned.
  const Collider* second = Physics2D::OverlapCircle({4.5f, 0.0f}, 1.1f, Layers({2}));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().name, "Box2");
  EXPECT_EQ(Physics2D::OverlapCircle({4.5f, 0.0f}, 1.1f, Layers({3})), nullptr);
  // This one spans 3.6 to 5.4 and misses both boxes by 0.1.
  EXPECT_EQ(Physics2D::OverlapCircle({4.5f, 0.0f}, 0.9f), nullptr);  // in the gap
}

}  // namespace
