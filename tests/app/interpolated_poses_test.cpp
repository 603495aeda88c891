/*
 * Checks that a moving body can be placed between its last two physics poses without disturbing
 * the simulation. Each test loads a scene with one falling box, runs frames through the loop,
 * notes the real pose, and only then builds an InterpolatedPoses, whose lifetime bounds the
 * blended state.
 */
#include <gtest/gtest.h>

#include "InterpolatedPoses.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/LoopFixture.h"

namespace {

class InterpolatedPosesTest : public LoopFixture {
 protected:
  Rigidbody2D& FallingBox() {
    Load("fall", [](Scene& s) {
      GameObject& box = s.CreateObject("Box");
      box.transform().SetPosition({0.0f, 50.0f});
      box.AddComponent<Rigidbody2D>().SetMass(2.0f);
      box.AddComponent<BoxCollider2D>();
      GameObject& tail = s.CreateObject("Tail", &box);  // no body of its own: it follows
      tail.transform().localPosition = {1.0f, 0.0f};
    });
    return *scene().Find("Box")->GetComponent<Rigidbody2D>();
  }
};

TEST_F(InterpolatedPosesTest, BodiesStandBetweenTheirLastTwoPosesAndComeBackExactly) {
  Rigidbody2D& body = FallingBox();
  Transform& box = body.transform();
  // A frame that ends partway into the next step.
  do {
    // Near 0 or 1 the blended pose would almost match one of the two real ones, and the checks
    // below would prove little.
    RunFrames(1);
  } while (FrameLoop::Get().stepFraction() < 0.2f || FrameLoop::Get().stepFraction() > 0.8f);
  const float fraction = FrameLoop::Get().stepFraction();
  const Vec2 now = box.position();
  const Vec2 before = body.previousPosition();
  ASSERT_LT(now.y, before.y);
  const Vec2 tailBefore = scene().Find("Tail")->transform().position();
  {
    const InterpolatedPoses between(scene(), fraction);
    EXPECT_NEAR(box.position().y, before.y + (now.y - before.y) * fraction, 1e-4f);
    EXPECT_NEAR(scene().Find("Tail")->transform().position().x, box.position().x + 1.0f, 1e-4f);
  }
  EXPECT_EQ(box.position(), now);
  EXPECT_EQ(scene().Find("Tail")->transform().position(), tailBefore);
  // No teleport: the body falls on with the speed it had.
  const float speed = body.velocity().y;
  RunFrames(3);
  EXPECT_LT(body.velocity().y, speed);
  // Each step adds 9.81 * 0.02 = 0.196 of downward speed. The tolerance of just over one step
  // accepts one to three steps (0.196 to 0.589), as three frames need not hold a fixed number of
  // them.
  EXPECT_NEAR(body.velocity().y, speed - 9.81f * 0.02f * 2.0f, 9.81f * 0.02f * 1.01f);
}

TEST_F(InterpolatedPosesTest, AtTheStepsEndTheBodyStandsWhereThePhysicsPutIt) {
  Rigidbody2D& body = FallingBox();
  RunFrames(20);
  const Vec2 now = body.transform().position();
  const InterpolatedPoses between(scene(), 1.0f);
  EXPECT_NEAR(body.transform().position().y, now.y, 1e-5f);
}

}  // namespace
