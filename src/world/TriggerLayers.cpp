#include "world/TriggerLayers.h"

#include "platform/physics/Physics2D.h"

namespace {

// The race's layers.
constexpr int kGround = 0;        // road, barrels, boxes, petrol cans, the stage's end
constexpr int kCar = 6;
constexpr int kDebris = 7;        // pieces of broken boxes, planks and bricks
constexpr int kWeapon = 8;        // the car's weapon sensor and its bombs: hear zombie parts
constexpr int kActivation = 9;    // the area around the view: hears zombie roots and road segments
constexpr int kSaw = 10;          // hears zombie parts
constexpr int kZombiePart = 13;   // a zombie's limbs and body
constexpr int kRocket = 14;       // hears zombie parts
constexpr int kSegment = 15;      // road segments and zombie roots: triggers no one on them listens to

// The car keeps its overlaps with the activation area and the weapon, and the
// ground objects theirs with the weapon: without them the same runs come out
// different, so something still depends on those.
constexpr int kPairs[][2] = {
    {kZombiePart, kActivation}, {kZombiePart, kSegment},                      // ragdoll parts
    {kDebris, kWeapon},         {kDebris, kSaw},        {kDebris, kRocket},   // debris
    {kCar, kSaw},               {kCar, kRocket},        {kGround, kSegment},  {kGround, kRocket},
    {kSaw, kSegment},           {kSaw, kActivation},    {kRocket, kSegment},  {kRocket, kActivation},
};

}  // namespace

namespace TriggerLayers {

void IgnoreUnheardOverlaps() {
  for (const auto& pair : kPairs) Physics2D::IgnoreLayerCollision(pair[0], pair[1], true);
}

}  // namespace TriggerLayers
