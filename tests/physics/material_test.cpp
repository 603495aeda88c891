/*
 * Changes the friction of one shared material while crates rest or slide on it and checks that
 * both crates respond, which covers contacts that already exist as well as a material with more
 * than one user.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace {

class PhysicsMaterialTest : public PhysicsFixture {};

TEST_F(PhysicsMaterialTest, AFrictionChangeReachesEveryColliderAndItsRestingContacts) {
  // Two 20° slopes share one material; a crate rests on each (friction mixes to
  // sqrt(0.4 x 1) = 0.63, above tan 20° = 0.36).
  auto slopeMaterial = std::make_shared<PhysicsMaterial2D>("Slope", 1.0f, 0.0f);
  std::vector<Rigidbody2D*> crates;
  Build([&] {
    for (int i = 0; i < 2; ++i) {
      const float x = 30.0f * static_cast<float>(i);
      GameObject& slope = Object("Slope" + std::to_string(i), {x, 0.0f});
      slope.transform().SetRotation(20.0f);
      Box(slope, {16.0f, 1.0f}).SetSharedMaterial(slopeMaterial);
      // Near the upper end, resting on the surface.
      GameObject& crate = Object("Crate" + std::to_string(i), {0.0f, 0.0f});
      crate.transform().SetRotation(20.0f);
      // The slope's surface is at local y = 0.5 and the crate's half height is 0.5, so 1.0 sets it
      // flush.
      crate.transform().SetPosition(slope.transform().TransformPoint({5.0f, 1.0f}));
      crates.push_back(&Body(crate, 10.0f));
      Box(crate, {1.0f, 1.0f});
    }
  });
  RunSeconds(2.0f);
  std::vector<Vec2> rest;
  for (Rigidbody2D* crate : crates) {
    EXPECT_TRUE(crate->IsSleeping());
    rest.push_back(crate->position());
  }

  slopeMaterial->SetFriction(0.0f);
  RunSeconds(1.0f);
  for (std::size_t i = 0; i < crates.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT((crates[i]->position() - rest[i]).Length(), 1.0f);  // sliding down
    // Without friction, g sin 20° gives about 3.4 m/s after 1 s, or -3.15 along x, as the slope
    // rises towards +x.
    EXPECT_LT(crates[i]->velocity().x, -2.5f);
  }

  // Braking at about 2.5 m/s² takes some 1.4 s to stop the crates, within the 2 s run.
  slopeMaterial->SetFriction(1.0f);
  RunSeconds(2.0f);
  for (Rigidbody2D* crate : crates) EXPECT_LT(crate->velocity().Length(), 0.05f);  // stopped again
}

}  // namespace
