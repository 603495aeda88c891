#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "physics/PhysicsFixture.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWheelRadius = 0.4f;
constexpr float kWheelMass = 8.0f;
constexpr float kSpringHertz = 4.0f;
constexpr float kMotorTorque = 40.0f;

class PhysicsJointTest : public PhysicsFixture {
 protected:
  // A two-wheeled cart on a long flat road: a 2 m body, wheels 0.7 m either side of
  // its middle, joined by wheel joints on the body (joint 0 front, joint 1 back).
  void MakeCart(float bodyMass) {
    auto grip = std::make_shared<PhysicsMaterial2D>("Road", 1.0f, 0.0f);
    Build([&] {
      Chain(Object("Road", {0.0f, 0.0f}), FlatRoad(-100.0f, 100.0f, 0.0f, 2.0f)).SetSharedMaterial(grip);
      GameObject& body = Object("Cart", {0.0f, 1.1f});
      cart = &Body(body, bodyMass);
      Box(body, {2.0f, 0.4f});
      for (float side : {0.7f, -0.7f}) {
        GameObject& wheel = Object(side > 0.0f ? "FrontWheel" : "BackWheel", {side, kWheelRadius});
        Rigidbody2D& wheelBody = Body(wheel, kWheelMass);
        Circle(wheel, kWheelRadius).SetSharedMaterial(grip);
        WheelJoint2D& joint = body.AddComponent<WheelJoint2D>();
        joint.SetConnectedBody(&wheelBody);
        joint.SetAnchor({side, kWheelRadius - 1.1f});
        joint.SetSuspension({kSpringHertz, 0.7f});
        (side > 0.0f ? front : back) = &joint;
        (side > 0.0f ? frontWheel : backWheel) = &wheelBody;
      }
    });
  }
  // The torque stays below what lifts the light cart's nose (and spins the wheels).
  void Drive(float degreesPerSecond) {
    for (WheelJoint2D* joint : {front, back}) joint->SetMotor({degreesPerSecond, kMotorTorque});
  }

  Rigidbody2D* cart = nullptr;
  Rigidbody2D* frontWheel = nullptr;
  Rigidbody2D* backWheel = nullptr;
  WheelJoint2D* front = nullptr;
  WheelJoint2D* back = nullptr;
};

TEST_F(PhysicsJointTest, WritingTheMotorSwitchesItOnAndANegativeSpeedDrivesForward) {
  struct Case {
    float motorSpeed;
    float direction;
  };
  for (const Case c : {Case{-720.0f, 1.0f}, Case{720.0f, -1.0f}}) {
    SCOPED_TRACE(c.motorSpeed);
    Load("drive", {});
    MakeCart(20.0f);
    RunSeconds(1.0f);
    ASSERT_FALSE(back->useMotor());
    ASSERT_NEAR(cart->position().x, 0.0f, 0.01f);

    Drive(c.motorSpeed);
    EXPECT_TRUE(back->useMotor());
    EXPECT_TRUE(front->useMotor());
    RunSeconds(2.0f);
    // At speed the wheels turn at the motor's speed, reported in degrees per second,
    // and roll the cart at w r.
    EXPECT_NEAR(backWheel->angularVelocity(), c.motorSpeed, 15.0f);
    EXPECT_NEAR(back->jointSpeed(), c.motorSpeed, 15.0f);
    const float rolling = -c.motorSpeed * kPi / 180.0f * kWheelRadius;
    EXPECT_NEAR(cart->velocity().x, rolling, 0.15f);
    EXPECT_GT(cart->position().x * c.direction, 5.0f);
  }
}

TEST_F(PhysicsJointTest, AMotorSwitchedOffLetsTheCartCoast) {
  struct Case {
    const char* name;
    std::function<void(WheelJoint2D&)> release;
    float keptShare;  // of the speed after 1 s
    bool more;        // at least (true) or at most (false)
  };
  const Case cases[] = {
      {"motor off coasts", [](WheelJoint2D& joint) { joint.SetUseMotor(false); }, 0.8f, true},
      {"motor at zero brakes", [](WheelJoint2D& joint) { joint.SetMotor({0.0f, kMotorTorque}); }, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    MakeCart(20.0f);
    Drive(-1080.0f);
    RunSeconds(2.0f);
    const float speed = cart->velocity().x;
    ASSERT_GT(speed, 6.0f);
    c.release(*front);
    c.release(*back);
    RunSeconds(1.0f);
    if (c.more) {
      EXPECT_GT(cart->velocity().x, speed * c.keptShare);
      EXPECT_FALSE(back->useMotor());
    } else {
      EXPECT_LT(cart->velocity().x, speed * c.keptShare);
    }
  }
}

TEST_F(PhysicsJointTest, TheSuspensionSpringIsTunedForTheBodiesMasses) {
  // A wheel joint's spring at f Hz over the pair's reduced mass m = M w / (M + w) has
  // stiffness m (2 pi f)^2; under half the body's weight it sags M g / 2 / k.
  auto sag = [](float bodyMass) {
    const float reduced = bodyMass * kWheelMass / (bodyMass + kWheelMass);
    const float omega = 2.0f * kPi * kSpringHertz;
    return bodyMass * 9.81f / 2.0f / (reduced * omega * omega);
  };
  struct Case {
    const char* name;
    float builtMass;
    float laterMass;  // set once the joints are made; 0 for none
  };
  const Case cases[] = {{"mass from the start", 20.0f, 0.0f}, {"mass changed later", 20.0f, 80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    MakeCart(c.builtMass);
    RunSeconds(0.5f);
    ASSERT_TRUE(back->IsMade());
    if (c.laterMass > 0.0f) cart->SetMass(c.laterMass);
    RunSeconds(3.0f);
    const float expected = sag(c.laterMass > 0.0f ? c.laterMass : c.builtMass);
    EXPECT_NEAR(std::fabs(back->jointTranslation()), expected, expected * 0.08f);
    EXPECT_NEAR(std::fabs(front->jointTranslation()), expected, expected * 0.08f);
  }
}

class PhysicsHingeTest : public PhysicsFixture {
 protected:
  // A 1 m arm hinged at its left end to a fixed post, held out level, let go.
  void MakePendulum() {
    Build([&] {
      GameObject& postObject = Object("Post", {0.0f, 0.0f});
      post = &Body(postObject);
      post->SetBodyType(RigidbodyType2D::Static);
      GameObject& armObject = Object("Arm", {1.0f, 0.0f});
      arm = &Body(armObject);
      Box(armObject, {1.0f, 0.1f});
      hinge = &armObject.AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(post);
      hinge->SetAnchor({-1.0f, 0.0f});
    });
  }

 public:
  Rigidbody2D* post = nullptr;
  Rigidbody2D* arm = nullptr;
  HingeJoint2D* hinge = nullptr;
};

TEST_F(PhysicsHingeTest, LimitsAreDegreesOfTheBodyRelativeToWhatItHangsOn) {
  struct Case {
    bool useLimits;
    float lowestAngle;  // of the arm, degrees
  };
  for (const Case c : {Case{true, -30.0f}, Case{false, -90.0f}}) {
    SCOPED_TRACE(c.useLimits);
    Load(c.useLimits ? "limited" : "free", {});
    MakePendulum();
    hinge->SetLimits({-30.0f, 30.0f});
    hinge->SetUseLimits(c.useLimits);
    float lowest = 0.0f;
    for (int step = 0; step < 100; ++step) {
      Steps(1);
      lowest = std::min(lowest, hinge->jointAngle());
      // It turns on its hinge: its middle stays 1 m from the post.
      ASSERT_NEAR((arm->position() - post->position()).Length(), 1.0f, 0.02f);
    }
    if (c.useLimits) {
      EXPECT_GT(lowest, -33.0f);  // the limit gives a little under the swing
      EXPECT_NEAR(hinge->jointAngle(), -30.0f, 2.0f);
      EXPECT_NEAR(arm->rotation(), -30.0f, 2.0f);
    } else {
      EXPECT_LT(lowest, -85.0f);
    }
  }
}

TEST_F(PhysicsHingeTest, TheArmFallsFreeWhenTheHingeIsDisabledOrItsPostDestroyed) {
  struct Case {
    const char* name;
    std::function<void(PhysicsHingeTest&)> release;
  };
  const Case cases[] = {
      {"hinge disabled", [](PhysicsHingeTest& t) { t.hinge->SetEnabled(false); }},
      {"post destroyed", [](PhysicsHingeTest& t) { t.post->scene().Destroy(&t.post->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, {});
    MakePendulum();
    RunSeconds(0.5f);
    ASSERT_TRUE(hinge->IsMade());
    c.release(*this);
    const float heightThen = arm->position().y;
    RunSeconds(2.0f);
    EXPECT_FALSE(hinge->IsMade());
    EXPECT_LT(arm->position().y, heightThen - 5.0f);  // in free fall, not held by anything
  }
}

}  // namespace
