/*
 * Drives the car over the rig's road and checks which sounds it asks the mixer for. SetUp gives
 * the mixer one clip for each of three event names, and the tests then read the outcome in two
 * ways: the drop helper drains the pending sounds frame by frame to get at their volume, while the
 * other tests ask for a count by event name. The mixer is one shared instance, so TearDown puts an
 * empty configuration back before the rig itself is taken down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/physics/BoxCollider2D.h"
#include "race/RaceRig.h"

namespace {

// The car's own sound events on the test road: landings by how hard the car comes
// down, a roof crash, a petrol can.
class CarSoundsTest : public RaceRig {
 protected:
  void SetUp() override {
    RaceRig::SetUp();
    AudioMixer::Settings mix;
    mix.events["landing"] = {"thud", 1.0f, 2.5f, 12.0f, 0.0f, false};
    mix.events["crash"] = {"crash", 1.0f, 3.0f, 14.0f, 0.0f, false};
    mix.events["petrol"] = {"refuel", 1.0f, 0.0f, 0.0f, 0.0f, false};
    AudioMixer::Instance().Configure(mix);
  }
  void TearDown() override {
    AudioMixer::Instance().Configure({});
    RaceRig::TearDown();
  }

  // Drops the standing car from a height; the volume of its loudest landing.
  float LandingVolumeAfterADropFrom(float height) {
    // Throws away sounds still pending from the drive or an earlier drop, which would otherwise
    // count towards this one.
    AudioMixer::Instance().TakePending();
    car->transform().SetPosition({10.0f, height});
    // Speed left from the previous drop would add to the fall and change the volume, so each body
    // starts at rest.
    for (Rigidbody2D* body : car->gameObject().GetComponentsInChildren<Rigidbody2D>()) body->SetVelocity({0.0f, 0.0f});
    float loudest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
      RunFrames(1);
      for (const auto& sound : AudioMixer::Instance().TakePending()) {
        // Bounces can thud again, so the maximum is kept; 0 means no thud was heard at all.
        if (sound.clip == "thud") loudest = std::max(loudest, sound.volume);
      }
    }
    return loudest;
  }
};

TEST_F(CarSoundsTest, ALandingIsHeardByHowHardTheCarComesDown) {
  StartRace();
  RunSeconds(1.0f);
  const float rolling = LandingVolumeAfterADropFrom(0.9f);
  const float small = LandingVolumeAfterADropFrom(2.0f);
  const float big = LandingVolumeAfterADropFrom(7.0f);
  EXPECT_EQ(rolling, 0.0f) << "a bump of a few centimetres is no landing";
  EXPECT_GT(small, 0.0f);
  EXPECT_GT(big, small + 0.2f);
}

TEST_F(CarSoundsTest, TheRoofHittingTheRoadCrashes) {
  StartRace();
  car->transform().SetPosition({0.0f, 4.0f});
  car->transform().SetRotation(180.0f);
  ASSERT_TRUE(RunUntil(3.0f, [&] { return car->isRoof; }));
  EXPECT_EQ(AudioMixer::Instance().PlayedCount("crash"), 1);
}

TEST_F(CarSoundsTest, APetrolCanIsHeardOnceThoughEveryPartOfTheCarEntersIt) {
  extras = [](Scene& s) {
    GameObject& can = s.CreateObject("Petrol");
    can.tag = "Petrol";
    can.transform().SetPosition({12.0f, 1.0f});
    auto& box = can.AddComponent<BoxCollider2D>();
    box.SetSize({1.0f, 2.0f});
    box.SetTrigger(true);
  };
  StartRace();
  carManager->GasDown();
  ASSERT_TRUE(RunUntil(10.0f, [&] { return car->transform().position().x > 15.0f; }));
  // With a single collider entering, a count of 1 would prove nothing about repeated entries being
  // merged.
  ASSERT_GT(EventsOf("trigger").size(), 1u) << "the fixture needs more than one collider entering";
  EXPECT_EQ(AudioMixer::Instance().PlayedCount("petrol"), 1);
}

}  // namespace
