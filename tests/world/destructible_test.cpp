/*
 * Spawns boxes, planks and barrels from the game's templates into a running race, breaks them by
 * contact, by a fall or by a direct call, and steps frames until the effects show. Results are
 * read from three places: references that turn false once their object is destroyed, class-wide
 * counters, and the recorded game events. Tests that loop over cases call StartWorld for each one,
 * so a case begins with a fresh race. Most objects stand far from the start, out of the player's
 * car's way.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/BoxCollider2D.h"
#include "world/BoxPiece.h"
#include "world/WorldRig.h"

namespace {

class DestructibleTest : public WorldRig {
 protected:
  // A car-tagged body that slides at a fixed velocity and feels nothing.
  GameObject& Pusher(Vec2 at, float vx) {
    GameObject& pusher = scene().CreateObject("Pusher");
    pusher.tag = "Car";
    pusher.transform().SetPosition(at);
    auto& body = pusher.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    body.SetVelocity({vx, 0.0f});
    pusher.AddComponent<BoxCollider2D>().SetSize({1.0f, 0.6f});
    return pusher;
  }
  std::vector<double> BlastTimes(const std::string& object) const {
    std::vector<double> times;
    for (const auto& [name, time] : blasts) {
      if (name == object) times.push_back(time);
    }
    return times;
  }
  std::vector<std::pair<std::string, double>> blasts;  // object, game seconds
};

TEST_F(DestructibleTest, ACarBreaksABoxOnlyWhileMovingSideways) {
  struct Case {
    float vx;
    bool breaks;
  };
  // The breaking speed lies between 0.4 and 0.6, and the negative case shows that direction does
  // not matter.
  for (const Case c : {Case{0.4f, false}, Case{0.6f, true}, Case{-0.6f, true}}) {
    StartWorld();
    DestroyObj::countBox = 0;
    Ref<GameObject> box = Spawn("Box", {60.0f, 0.55f});
    RunFrames(10);
    // The pusher starts 1.5 units from the box on the side it comes from. In the 2 s below, the
    // slow one's front edge moves from 59.0 to 59.8, so it does touch the box and the case tests
    // speed, not a miss.
    Pusher({c.vx > 0 ? 58.5f : 61.5f, 0.5f}, c.vx);
    RunFrames(120);
    EXPECT_EQ(!box, c.breaks) << c.vx;
    EXPECT_EQ(DestroyObj::countBox, c.breaks ? 1 : 0) << c.vx;
  }
}

TEST_F(DestructibleTest, ABrickBoxBreaksOnTheGroundAndAPlainOneDoesNot) {
  struct Case {
    const char* templateName;
    bool breaks;
  };
  for (const Case c : {Case{"BrickBox", true}, Case{"Box", false}}) {
    StartWorld();
    // Without this, the brick box's break event from the first case would be counted again in the
    // second, which expects none.
    events.clear();
    Ref<GameObject> box = Spawn(c.templateName, {60.0f, 3.0f});
    RunFrames(90);
    EXPECT_EQ(!box, c.breaks) << c.templateName;
    EXPECT_EQ(DestroyObj::countBox, c.breaks ? 1 : 0);
    EXPECT_EQ(CountEvents("break", "kind", "brickBox"), c.breaks ? 1 : 0);
    // The brick box's debris lies on the road next to where it broke.
    if (c.breaks) {
      EXPECT_NE(scene().FindObjectOfType<BoxPiece>(), nullptr);
    }
  }
}

TEST_F(DestructibleTest, ABlastThrowsThePiecesTwiceAsHard) {
  float speeds[2] = {};
  for (bool blast : {false, true}) {
    StartWorld();
    // Ten units up, the pieces are clear of the road while their speed is measured, so no ground
    // contact changes it.
    GameObject* box = Spawn("Box", {60.0f, 10.0f});
    RunFrames(1);
    box->GetComponent<DestroyObj>()->ExplodeTheObject(blast);
    RunFrames(2);  // the pieces start, then one physics step pushes them
    BoxPiece* piece = scene().FindObjectOfType<BoxPiece>();
    ASSERT_NE(piece, nullptr);
    speeds[blast ? 1 : 0] = piece->rb->velocity().x;
  }
  // If both speeds were zero, the comparison below would pass without proving anything.
  EXPECT_NE(speeds[0], 0.0f);
  EXPECT_NEAR(speeds[1], 2.0f * speeds[0], std::abs(speeds[0]) * 0.05f);
}

TEST_F(DestructibleTest, ABarrelSetsOffItsNeighbourAfterATenthOfASecond) {
  StartWorld();
  // Also fills events, which CountEvents needs, and notes the game time at which each blast is
  // reported.
  GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) {
    events.push_back({kind, fields});
    if (kind == "blast") blasts.emplace_back(events.back().Text("object"), Time::GameTime());
  });
  Ref<GameObject> first = Spawn("Barrel", {60.0f, 0.6f});
  Ref<GameObject> second = Spawn("Barrel", {61.2f, 0.6f});
  // Both barrels come from one template, so they need different names for their blasts to be told
  // apart.
  first->name = "First";
  second->name = "Second";
  Ref<GameObject> box = Spawn("Box", {62.5f, 0.55f});
  Ref<GameObject> plank = Spawn("Plank", {58.0f, 1.25f});
  Ref<GameObject> randomBox = Spawn("RandomBox", {57.0f, 0.55f});
  RunFrames(20);
  first->GetComponent<BarrelDestroy>()->ExplodeBarrel();
  RunFrames(30);
  const auto firstTimes = BlastTimes("First");
  const auto secondTimes = BlastTimes("Second");
  ASSERT_FALSE(firstTimes.empty());
  ASSERT_FALSE(secondTimes.empty());
  // Game time moves in frames, so the delay of six frames may be seen as five to seven, about
  // 0.083 to 0.117 s.
  EXPECT_NEAR(secondTimes[0] - firstTimes[0], 0.1, 1.0 / 60.0 + 1e-6);
  EXPECT_TRUE(!first);
  EXPECT_TRUE(!second);
  EXPECT_TRUE(!box);
  EXPECT_TRUE(!plank);
  EXPECT_FALSE(!randomBox);  // a blast does not open a random box
  EXPECT_EQ(CountEvents("notice", "kind", "box"), 0);
  // Each barrel blows up once, though each one's blast area reaches the other.
  EXPECT_EQ(firstTimes.size(), 1u);
  // The count would be 2 if the second blast could set off the first barrel again, or the reverse.
  EXPECT_EQ(secondTimes.size(), 1u);
  EXPECT_EQ(BarrelDestroy::countBarrel, 2);
  // The explosion outlives its barrel.
  EXPECT_NE(scene().Find("BarrelExplosion"), nullptr);
}

TEST_F(DestructibleTest, TheSeventhBarrelOfARunEarnsTheAchievementAndTheEighthDoesNot) {
  StartWorld();
  // Far enough apart that no blast reaches the next barrel.
  for (int i = 0; i < 8; ++i) Spawn("Barrel", {40.0f + 9.0f * static_cast<float>(i), 0.6f});
  RunFrames(20);
  // At 12 units a second the pusher covers 96 units in the 8 s below, from x 37 to 133, well past
  // the last barrel at 40 + 9 * 7 = 103.
  Pusher({37.0f, 0.6f}, 12.0f);
  RunFrames(60 * 8);
  EXPECT_EQ(BarrelDestroy::countBarrel, 8);
  // Report 13 comes once for the whole run, while report 21 below comes once per barrel.
  EXPECT_EQ(Reports(13), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Achiev13"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalExplode"), 8);
  EXPECT_EQ(Reports(21), 8);
}

TEST_F(DestructibleTest, TheDrivenCarOpensARandomBoxOnceAndOtherCarPartsDoNot) {
  StartWorld();
  Ref<GameObject> randomBox = Spawn("RandomBox", {6.0f, 0.55f});
  Ref<GameObject> specific = Spawn("SpecificBox", {40.0f, 0.55f});
  RunFrames(10);
  GameObject& pusher = Pusher({4.5f, 0.5f}, 3.0f);  // car-tagged, without the car controller
  // Half a second at speed 3 takes the pusher from 4.5 to 6.0, right onto the random box, so the
  // missing notice is not for want of contact.
  RunFrames(30);
  // Cleared away before the player's car sets off towards the same box.
  scene().Destroy(&pusher);
  EXPECT_EQ(CountEvents("notice", "kind", "box"), 0);
  carManager->GasDown();
  RunFrames(600);
  EXPECT_EQ(CountEvents("notice", "kind", "box"), 1);
  EXPECT_FALSE(!randomBox);
  // The opened box stays in the scene with its collider off, so the car cannot touch it a second
  // time.
  EXPECT_FALSE(randomBox->GetComponent<Collider>()->enabled());
  EXPECT_EQ(DestroyObj::countBox, 0);
  EXPECT_EQ(CountEvents("notice", "kind", "specificBox"), 1);
  EXPECT_TRUE(GameManager::isNegative);
  EXPECT_FALSE(!specific);
}

TEST_F(DestructibleTest, PiecesFreezeAfterFiveToSevenSecondsAndGoAfterThirty) {
  StartWorld();
  GameObject* box = Spawn("Box", {60.0f, 0.55f});
  RunFrames(2);
  box->GetComponent<DestroyObj>()->ExplodeTheObject(false);
  RunFrames(2);
  // References, not plain pointers, because the last check looks at the pieces after they have
  // been destroyed.
  std::vector<Ref<BoxPiece>> pieces;
  for (BoxPiece* piece : scene().FindObjectsOfType<BoxPiece>()) pieces.emplace_back(piece);
  ASSERT_EQ(pieces.size(), 4u);
  RunSeconds(5.0f);
  for (const auto& piece : pieces) EXPECT_EQ(piece->rb->bodyType(), RigidbodyType2D::Dynamic);
  // 5.0 + 2.5 = 7.5 s, past the longest freezing delay of 7 s; the 23 s further down bring the
  // total to 30.5 s, past removal at 30.
  RunSeconds(2.5f);
  for (const auto& piece : pieces) {
    EXPECT_EQ(piece->rb->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(piece->gameObject().GetComponent<Collider>()->enabled());
  }
  EXPECT_FALSE(BoxPiece::isExplode);
  RunSeconds(23.0f);
  for (const auto& piece : pieces) EXPECT_FALSE(piece);
}

TEST_F(DestructibleTest, NothingOfABrokenBoxOrPlankIsLeftOnceItsPiecesAreGone) {
  struct Case {
    const char* templateName;
    const char* pieces;
  };
  for (const Case c : {Case{"Box", "BoxPieces"}, Case{"BrickBox", "BrickPieces"}, Case{"Plank", "PlankPieces"}}) {
    StartWorld();
    auto liveNames = [this] {
      std::vector<std::string> names;
      for (GameObject* object : scene().Objects()) names.push_back(object->name);
      // Sorted so that only the set of names, duplicates included, is compared and not the order
      // of the objects.
      std::sort(names.begin(), names.end());
      return names;
    };
    // Taken after the race has started and before the spawn, so anything extra at the end was left
    // by the broken object.
    const std::vector<std::string> before = liveNames();
    GameObject* object = Spawn(c.templateName, {60.0f, 10.0f});
    RunFrames(1);
    object->GetComponent<DestroyObj>()->ExplodeTheObject(false);
    RunFrames(1);
    // The holder is a separate object that appears when the template breaks, and it has to be
    // found while it still exists.
    Ref<GameObject> holder = scene().Find(c.pieces);
    ASSERT_TRUE(holder) << c.pieces;
    RunSeconds(29.0f);
    // The pieces still lie there, held by their parent.
    EXPECT_TRUE(holder) << c.templateName;
    EXPECT_FALSE(scene().FindObjectsOfType<BoxPiece>().empty()) << c.templateName;
    // 29 + 2 = 31 s, so the two checks stand on either side of the 30 s removal.
    RunSeconds(2.0f);
    EXPECT_FALSE(holder) << c.templateName;
    EXPECT_EQ(liveNames(), before) << c.templateName;
  }
}

}  // namespace
