#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "replay/Ghost.h"
#include "support/LoopFixture.h"

namespace {

class GhostTest : public LoopFixture {};

TEST_F(GhostTest, FollowsTheRecordedPosesOnGameTimeAndStandsStillInAPause) {
  auto replay = std::make_shared<Replay>();
  replay->poseInterval = 0.1f;
  replay->poses = {{0.0f, 2.0f, 0.0f}, {1.0f, 2.5f, 10.0f}, {3.0f, 2.5f, 30.0f}, {6.0f, 2.0f, 0.0f}};
  GameObject* ghostObject = nullptr;
  Load("Road", [&](Scene& scene) { ghostObject = &Ghost::Create(scene, replay, nullptr); });
  ASSERT_NE(ghostObject, nullptr);
  const Transform& ghost = ghostObject->transform();

  RunFrames(8);  // nine frames of the scene, 0.15 s: half-way from pose 1 to pose 2
  EXPECT_NEAR(ghost.position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(ghost.position().y, 2.5f, 1e-3f);
  EXPECT_NEAR(ghost.rotation(), 20.0f, 1e-2f);

  Time::SetTimeScale(0.0f);
  RunFrames(30);
  EXPECT_NEAR(ghost.position().x, 2.0f, 1e-3f);
  Time::SetTimeScale(1.0f);

  RunFrames(60);  // past the end: it waits at the run's last pose
  EXPECT_NEAR(ghost.position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(ghost.position().y, 2.0f, 1e-3f);

  // It is drawn see-through and has no body for physics to move or collide.
  for (const Transform* part : {&ghost, static_cast<const Transform*>(ghost.GetChild(0))}) {
    EXPECT_EQ(part->gameObject().GetComponent<Rigidbody2D>(), nullptr);
  }
  const auto* body = ghost.GetChild(0)->gameObject().GetComponent<SpriteRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(body->color.a, 1.0f);
}

}  // namespace
