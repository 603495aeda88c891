/*
 * Checks which pairs of physics layers still meet after TriggerLayers::IgnoreUnheardOverlaps has
 * run. One test walks a table of pairs that must stay, the other names pairs that must be cut. The
 * layer table is shared by the whole program, so the fixture resets it before and after each test.
 */
#include "world/TriggerLayers.h"

#include <gtest/gtest.h>

#include "platform/physics/Physics2D.h"

namespace {

class TriggerLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics2D::ResetLayerCollisions();
    TriggerLayers::IgnoreUnheardOverlaps();
  }
  void TearDown() override { Physics2D::ResetLayerCollisions(); }
};

// Two layer numbers, with a text that names the broken pair when a check fails.
struct LayerPair {
  const char* what;
  int a;
  int b;
};

// Overlaps something listens to: cutting any of them breaks a part of the race.
const LayerPair kHeard[] = {
    {"zombie parts on the road", 13, 0},     {"the car hits zombies", 6, 13},
    {"the saw cuts zombies", 10, 13},        {"weapons and bombs hit zombies", 8, 13},
    {"rockets hit zombies", 14, 13},         {"the area wakes zombies and segments", 9, 15},
    {"the car reaches petrol and the end", 6, 0}, {"debris lands on the road", 7, 0},
    {"barrels meet boxes", 0, 0},
};

TEST_F(TriggerLayersTest, OverlapsSomeoneListensToStay) {
  for (const LayerPair& pair : kHeard) {
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(pair.a, pair.b)) << pair.what;
  }
}

// Layer 13 is cut from 9 and 15, while 9 with 15 stays in the table above, so zombies are still
// woken although their parts no longer count.
TEST_F(TriggerLayersTest, RagdollPartsAndDebrisLeaveTheTriggersNobodyHearsThemIn) {
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 9)) << "parts in the activation area";
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 15)) << "parts in segments and their zombie's trigger";
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(7, 10)) << "debris in a saw";
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(7, 8)) << "debris in the weapon's reach";
}

}  // namespace
