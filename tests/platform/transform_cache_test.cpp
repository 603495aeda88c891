/*
 * Builds chains of three nested objects and checks that world poses read through them follow
 * writes to local fields, a new parent, the loss of a parent and a refused cycle. MakeChain gives
 * the same starting values on each call, CopyLocals carries changed locals over to a second chain,
 * and ExpectSamePose compares the two. The order matters: the first chain must be read before the
 * change, and the second must get its locals before its first read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "support/LogLines.h"

// World poses are cached and checked against the local fields, which game code
// writes directly. Each case reads the chain (filling the caches), changes it, and
// compares with a chain built fresh with the same values, whose first read computes
// everything from scratch.

namespace {

struct Chain {
  GameObject* root;
  GameObject* middle;
  GameObject* leaf;
};

// The prefix keeps names apart when two chains share a scene. The scene owns the objects, so the
// returned pointers last no longer than it does.
Chain MakeChain(Scene& scene, const std::string& prefix) {
  GameObject& root = scene.CreateObject(prefix + "root");
  GameObject& middle = scene.CreateObject(prefix + "middle", &root);
  GameObject& leaf = scene.CreateObject(prefix + "leaf", &middle);
  root.transform().localPosition = {10.0f, -2.0f};
  root.transform().localRotation = 30.0f;
  // Uneven scale above rotated children, and a mirrored leaf below, make the result depend on the
  // order in which the levels are combined.
  root.transform().localScale = {2.0f, 0.5f};
  middle.transform().localPosition = {1.5f, 0.25f};
  middle.transform().localRotation = -75.0f;
  leaf.transform().localPosition = {0.5f, 3.0f};
  leaf.transform().localRotation = 12.0f;
  leaf.transform().localScale = {-1.0f, 1.0f};
  return {&root, &middle, &leaf};
}

// Parent and cached state are left alone, so the target still has to work out its own world pose.
void CopyLocals(const Transform& from, Transform& to) {
  to.localPosition = from.localPosition;
  to.localRotation = from.localRotation;
  to.localScale = from.localScale;
}

void ExpectSamePose(const Transform& cached, const Transform& fresh) {
  // Comparisons are exact, without a tolerance: both sides should do the same arithmetic on the
  // same locals.
  EXPECT_EQ(cached.position(), fresh.position());
  EXPECT_EQ(cached.rotation(), fresh.rotation());
  EXPECT_EQ(cached.lossyScale(), fresh.lossyScale());
  EXPECT_EQ(cached.TransformPoint({1.0f, 2.0f}), fresh.TransformPoint({1.0f, 2.0f}));
  EXPECT_EQ(cached.InverseTransformPoint({-3.0f, 4.0f}), fresh.InverseTransformPoint({-3.0f, 4.0f}));
}

TEST(TransformCacheTest, AWriteToAnyLocalFieldUpTheChainReachesTheLeaf) {
  struct Case {
    const char* name;
    std::function<void(Chain&)> change;
  };
  const Case cases[] = {
      {"root position", [](Chain& c) { c.root->transform().localPosition.x += 4.0f; }},
      {"root rotation", [](Chain& c) { c.root->transform().localRotation = 95.0f; }},
      {"root scale", [](Chain& c) { c.root->transform().localScale.y = 3.0f; }},
      {"middle position", [](Chain& c) { c.middle->transform().localPosition = {-1.0f, 7.0f}; }},
      {"middle rotation", [](Chain& c) { c.middle->transform().SetRotation(10.0f); }},
      {"leaf position", [](Chain& c) { c.leaf->transform().SetPosition({3.0f, 3.0f}); }},
      {"leaf rotation", [](Chain& c) { c.leaf->transform().localRotation = -0.0f; }},
      {"leaf scale", [](Chain& c) { c.leaf->transform().localScale = {1.0f, 1.0f}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene("transforms", 0);
    Chain chain = MakeChain(scene, "");
    (void)chain.middle->transform().lossyScale();
    // Taken after a read and before the change, so the last check of the loop can tell that the
    // leaf noticed a write, even one two levels up.
    const std::uint64_t stampBefore = chain.leaf->transform().poseStamp();
    c.change(chain);
    Chain fresh = MakeChain(scene, "fresh.");
    // SetPosition and SetRotation end up in the local fields too, so copying locals covers the
    // cases that use setters.
    CopyLocals(chain.root->transform(), fresh.root->transform());
    CopyLocals(chain.middle->transform(), fresh.middle->transform());
    CopyLocals(chain.leaf->transform(), fresh.leaf->transform());
    ExpectSamePose(chain.leaf->transform(), fresh.leaf->transform());
    ExpectSamePose(chain.middle->transform(), fresh.middle->transform());
    EXPECT_NE(chain.leaf->transform().poseStamp(), stampBefore);
  }
}

TEST(TransformCacheTest, TheStampHoldsWhileNothingChangesAndARewriteOfTheSameValuesKeepsThePose) {
  Scene scene("transforms", 0);
  Chain chain = MakeChain(scene, "");
  const Vec2 position = chain.leaf->transform().position();
  const std::uint64_t stamp = chain.leaf->transform().poseStamp();
  EXPECT_EQ(chain.leaf->transform().poseStamp(), stamp);
  (void)chain.root->transform().rotation();
  // Reading an ancestor's pose must not count as a change.
  EXPECT_EQ(chain.leaf->transform().poseStamp(), stamp);
  // 30 goes to 31 and back to 30, both exact in a float, with no read in between. Only the pose is
  // compared afterwards, not the stamp.
  chain.root->transform().localRotation += 1.0f;
  chain.root->transform().localRotation -= 1.0f;
  EXPECT_EQ(chain.leaf->transform().position(), position);
}

TEST(TransformCacheTest, ANewParentOrALostOneGivesANewPose) {
  Scene scene("transforms", 0);
  Chain chain = MakeChain(scene, "");
  Transform& leaf = chain.leaf->transform();
  (void)leaf.position();

  // Without keeping the world pose, the leaf's locals now hang off the root.
  leaf.SetParent(&chain.root->transform(), false);
  // Rebuilds the new arrangement from scratch: same root values, and a leaf directly under it with
  // the moved leaf's locals.
  GameObject& root2 = scene.CreateObject("root2");
  CopyLocals(chain.root->transform(), root2.transform());
  GameObject& leaf2 = scene.CreateObject("leaf2", &root2);
  CopyLocals(leaf, leaf2.transform());
  ExpectSamePose(leaf, leaf2.transform());

  // A parent freed under it: the locals are the world pose.
  {
    auto scratch = std::make_unique<Scene>("scratch", 1);
    GameObject& holder = scratch->CreateObject("holder");
    holder.transform().localPosition = {100.0f, 100.0f};
    GameObject& child = scratch->CreateObject("child", &holder);
    child.transform().localPosition = {1.0f, 1.0f};
    EXPECT_EQ(child.transform().position(), (Vec2{101.0f, 101.0f}));
    // Created outside the scene's own list of objects, so the test holds ownership and can free it
    // while the child lives on.
    std::unique_ptr<GameObject> alone = std::make_unique<GameObject>(*scratch, "alone");
    alone->transform().localPosition = {5.0f, 5.0f};
    child.transform().SetParent(&alone->transform(), false);
    // The child's locals stay at (1, 1) because the world pose is not kept, so the new parent's
    // (5, 5) gives (6, 6).
    EXPECT_EQ(child.transform().position(), (Vec2{6.0f, 6.0f}));
    alone.reset();
    // The link must be cleared when the parent goes, and the cached (6, 6) must not survive it.
    EXPECT_EQ(child.transform().parent(), nullptr);
    EXPECT_EQ(child.transform().position(), (Vec2{1.0f, 1.0f}));
  }
}

// A transform put under itself or under one of its own children would make every
// walk up the chain endless: the engine refuses it, says so, and keeps the chain.
TEST(TransformCacheTest, AParentUnderTheChildIsRefusedAndTheChainStays) {
  Scene scene("cycle", 0);
  Chain chain = MakeChain(scene, "");
  const Vec2 before = chain.leaf->transform().position();
  // Covers the direct child, the grandchild and the object itself.
  for (GameObject* under : {chain.root, chain.middle, chain.leaf}) {
    // A new log for each try, so exactly one error can be expected per refusal.
    LogLines log;
    chain.root->transform().SetParent(&under->transform());
    EXPECT_EQ(chain.root->transform().parent(), nullptr) << under->name;
    const auto errors = log.At(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u) << under->name;
    EXPECT_NE(errors[0].find("\"" + under->name + "\""), std::string::npos) << errors[0];
  }
  EXPECT_EQ(chain.middle->transform().parent(), &chain.root->transform());
  // Still just the middle: the refused calls left no extra entry among the children.
  EXPECT_EQ(chain.root->transform().childCount(), 1);
  EXPECT_EQ(chain.leaf->transform().position(), before);
  // Moving the leaf to the root is no cycle.
  chain.leaf->transform().SetParent(&chain.root->transform());
  EXPECT_EQ(chain.leaf->transform().parent(), &chain.root->transform());
  // Called without the second argument, SetParent keeps the world pose and adjusts the locals
  // instead.
  EXPECT_EQ(chain.leaf->transform().position(), before);
}

}  // namespace
