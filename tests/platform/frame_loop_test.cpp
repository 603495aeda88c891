/*
 * Runs small scenes through the frame loop and compares the callbacks that arrive with a
 * written-out order. Recorder components and a fake physics world append to one shared journal, so
 * entries from different objects and from physics form a single sequence. A typical test loads a
 * scene from a lambda, clears the journal if the load's own entries don't matter, runs some
 * frames, then checks the journal or the scene. The last test needs no loop and works on a bare
 * Scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"
#include "support/ParamNames.h"

namespace {

// Shared by all tests here, so it must be emptied before each one. Comparing the whole vector also
// catches callbacks that should not have happened.
std::vector<std::string> journal;

// Writes every callback it receives into the journal.
class Recorder final : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {
    // Registered by name so that Invoke("Ping", ...) can find it. The lambda captures this, so it
    // must not be called after the component is gone.
    RegisterMethod("Ping", [this] { Note("Ping"); });
  }
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnCollisionEnter(const Collision&) override { Note("CollisionEnter"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { journal.push_back(label_ + "." + what); }

 private:
  std::string label_;
};

// A physics world that reports one contact per step between two objects.
class ContactEveryStep final : public ScenePhysics {
 public:
  // Keeps plain pointers and owns neither object; both must stay alive while the scene steps.
  ContactEveryStep(GameObject& a, GameObject& b) : a_(&a), b_(&b) {}
  void Step(float) override { journal.push_back("physics.Step"); }
  // Only a_ is told about the contact, with b_ as the other object, which is why the journal shows
  // a.CollisionEnter and no entry for b.
  void DeliverContacts(Scene& scene) override {
    Collision collision;
    collision.otherObject = b_;
    scene.DeliverCollision(*a_, Scene::ContactPhase::Enter, collision);
  }

 private:
  GameObject* a_;
  GameObject* b_;
};

class FrameLoopTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    // Cleared after the base set-up, so anything journaled during that is dropped too.
    journal.clear();
  }
};

TEST_F(FrameLoopTest, OneFrameRunsThePhasesInOrder) {
  Load("order", [](Scene& s) {
    GameObject& a = s.CreateObject("a");
    GameObject& b = s.CreateObject("b");
    a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    s.SetPhysics(std::make_unique<ContactEveryStep>(a, b));
  });
  // Loading awakened both objects at the end of the load frame; the next frame
  // started them. Its 1/60 s does not fill a 0.02 s step yet; the second frame does.
  const std::vector<std::string> expected = {"a.Awake", "b.Awake", "a.Start", "b.Start",
                                             "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(journal, expected);

  journal.clear();
  // A zero delay does not mean an immediate call: Ping lands after both Updates and before the
  // first LateUpdate of the next frame.
  scene().Find("a")->GetComponent<Recorder>()->Invoke("Ping", 0.0f);
  RunFrames(1);
  // Two frames hold about 0.0333 s, enough for one 0.02 s step with 0.0133 s left over, so there
  // is exactly one fixed round and it precedes Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "physics.Step", "a.CollisionEnter",
                                               "a.Update", "b.Update", "a.Ping", "a.LateUpdate", "b.LateUpdate"}));
}

// The expected count is frames / 60 * timeScale / 0.02, rounded down: 30 frames at scale 2 make 1
// s of game time, hence 50 steps.
struct StepCase {
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedStepTest : public FrameLoopTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, PhysicsStepsFollowScaledFrameTime) {
  const StepCase c = GetParam();
  Load("steps", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
  journal.clear();
  // Set after loading, so the 1/60 s already waiting from the load is unscaled. It keeps the
  // totals off a step boundary: 1.0167 / 0.02 is 50.8, so float rounding cannot tip the count of
  // 50.
  Time::SetTimeScale(c.timeScale);
  RunFrames(c.frames);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), c.expectedSteps);
  // Update follows frames, not game time, so it still runs 120 times at scale 0.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Update"), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedStepTest,
                         ::testing::Values(StepCase{1.0f, 60, 50}, StepCase{0.5f, 60, 25}, StepCase{2.0f, 30, 50},
                                           StepCase{0.0f, 120, 0}),
                         [](const auto& info) { return "Scale" + ParamNames::Number(info.param.timeScale) + "For" + std::to_string(info.param.frames) + "Frames"; });

TEST_F(FrameLoopTest, ObjectMadeDuringAFrameStartsBeforeItsFirstUpdate) {
  Load("spawn", [](Scene&) {});
  GameObject& late = scene().CreateObject("late");
  late.AddComponent<Recorder>("late");
  // Outside a load, Awake runs inside AddComponent, while Start waits for the next frame.
  EXPECT_EQ(journal, std::vector<std::string>{"late.Awake"});
  RunFrames(1);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[1], "late.Start");
}

TEST_F(FrameLoopTest, InactiveObjectsGetNoCallbacksAndAwakeWhenFirstActivated) {
  Load("inactive", [](Scene& s) {
    GameObject& hidden = s.CreateObject("hidden");
    // Deactivated before the component is added, so the Recorder never sits on an active object.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>("hidden");
  });
  RunFrames(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(scene().Find("hidden"), nullptr);
  // Find skips inactive objects, so this lookup is needed to reach it. Awake then runs within
  // SetActive itself.
  scene().FindIncludingInactive("hidden")->SetActive(true);
  EXPECT_EQ(journal, std::vector<std::string>{"hidden.Awake"});
  RunFrames(1);
  EXPECT_EQ(journal[1], "hidden.Start");
}

TEST_F(FrameLoopTest, FindingSeesActiveObjectsOnly) {
  Load("find", [](Scene& s) {
    GameObject& car = s.CreateObject("Body");
    car.tag = "Car";
    car.AddComponent<Recorder>("body");
    GameObject& wheel = s.CreateObject("Wheel", &car);
    wheel.tag = "Car";
    GameObject& off = s.CreateObject("Spare");
    off.tag = "Car";
    off.AddComponent<Recorder>("spare");
    off.SetActive(false);
  });
  EXPECT_EQ(scene().FindGameObjectsWithTag("Car").size(), 2u);
  // Wheel has no Recorder and Spare is inactive, which leaves the one on Body.
  EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(scene().Find("Spare"), nullptr);
  scene().Find("Body")->SetActive(false);  // hides the child too
  EXPECT_EQ(scene().FindWithTag("Car"), nullptr);
}

TEST_F(FrameLoopTest, DestroyedObjectReadsAsGoneAtOnceAndIsRemovedAtFrameEnd) {
  Load("destroy", [](Scene& s) {
    GameObject& parent = s.CreateObject("parent");
    parent.AddComponent<Recorder>("parent");
    s.CreateObject("child", &parent).AddComponent<Recorder>("child");
  });
  Ref<GameObject> child = scene().Find("child");
  journal.clear();
  scene().Destroy(scene().Find("parent"));
  // Destroying the parent empties references to the child before any frame has run; OnDestroy
  // comes later.
  EXPECT_FALSE(child);
  EXPECT_EQ(scene().Find("parent"), nullptr);
  RunFrames(1);
  // Neither object gets an Update in its last frame, and the parent is told before the child.
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.OnDestroy", "child.OnDestroy"}));
}

TEST_F(FrameLoopTest, DelayedRemovalCountsGameTime) {
  Load("later", [](Scene& s) { s.CreateObject("piece"); });
  scene().Destroy(scene().Find("piece"), 0.5f);
  Time::SetTimeScale(0.0f);
  RunFrames(100);
  EXPECT_NE(scene().Find("piece"), nullptr);
  Time::SetTimeScale(1.0f);
  // 29 frames make 0.483 s, short of the 0.5 s delay, and two more make 0.517 s. Frame 30 falls on
  // the limit, where rounding could decide, so it is not checked.
  RunFrames(29);
  EXPECT_NE(scene().Find("piece"), nullptr);
  RunFrames(2);
  EXPECT_EQ(scene().Find("piece"), nullptr);
}

// A manager that publishes itself like the game's managers do.
class Manager final : public Component {
 public:
  static inline Instance<Manager> instance;
  // Publish returns false when a live instance already holds the slot, and published keeps that
  // answer for the test.
  void Awake() override { published = instance.Publish(this); }
  bool published = false;
};

TEST_F(FrameLoopTest, FirstLiveInstanceWinsAndASceneChangeEmptiesIt) {
  Load("first", [](Scene& s) {
    s.CreateObject("m1").AddComponent<Manager>();
    s.CreateObject("m2").AddComponent<Manager>();
  });
  Manager* first = scene().Find("m1")->GetComponent<Manager>();
  EXPECT_EQ(Manager::instance.get(), first);
  EXPECT_FALSE(scene().Find("m2")->GetComponent<Manager>()->published);

  catalog.scenes.push_back({"second", [](Scene& s) { s.CreateObject("m3").AddComponent<Manager>(); }});
  FrameLoop::Get().LoadScene("second");
  // The requested load happens during this frame. The old managers must release the slot before m3
  // awakens, or its Publish would fail.
  RunFrames(1);
  Manager* third = scene().Find("m3")->GetComponent<Manager>();
  EXPECT_EQ(Manager::instance.get(), third);
  EXPECT_TRUE(third->published);

  scene().Destroy(scene().Find("m3"));
  EXPECT_FALSE(Manager::instance);
}

TEST_F(FrameLoopTest, UnknownSceneLogsAndChangesNothing) {
  Load("only", [](Scene& s) { s.CreateObject("stay"); });
  FrameLoop::Get().LoadScene(9);
  FrameLoop::Get().LoadScene("Nowhere");
  RunFrames(2);
  EXPECT_EQ(scene().name(), "only");
  EXPECT_NE(scene().Find("stay"), nullptr);
}

TEST_F(FrameLoopTest, AsyncLoadCompletesWhenTheSceneIsThere) {
  // Never loaded; it only takes index 0 so that "b" gets index 1.
  catalog.scenes.push_back({"a", nullptr});
  catalog.scenes.push_back({"b", [](Scene& s) { s.CreateObject("inB"); }});
  AsyncOperationPtr op = FrameLoop::Get().LoadSceneAsync(1);
  EXPECT_FALSE(op->IsDone());
  RunFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "b");
  EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
}

TEST_F(FrameLoopTest, AFailedBuildIsAnErrorAndTheSceneNeverStarts) {
  LogLines log;
  // The final true makes the build fail after the lambda has run, so "half" already exists by
  // then.
  catalog.scenes.push_back({"broken", [](Scene& s) { s.CreateObject("half").AddComponent<Recorder>("half"); }, true});
  const int loadsBefore = FrameLoop::Get().sceneLoadCount();
  FrameLoop::Get().LoadScene(0);
  RunFrames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "broken");
  EXPECT_FALSE(scene().started());
  EXPECT_TRUE(scene().buildFailed());
  // A failed build does not count as a load, even though the broken scene becomes the active one.
  EXPECT_EQ(FrameLoop::Get().sceneLoadCount(), loadsBefore);
  // What the build made before it failed runs no Start and no Update.
  EXPECT_EQ(journal, std::vector<std::string>{"half.Awake"});
  const auto errors = log.At(Log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"broken\" could not be built"), std::string::npos) << errors[0];
}

}  // namespace

namespace {

TEST(TransformTest, ReparentingKeepsTheWorldPoseAndSize) {
  Scene scene("transform", 0);
  GameObject& body = scene.CreateObject("Body");
  body.transform().localScale = {0.5f, 0.5f};
  body.transform().SetPosition({10.0f, 2.0f});
  body.transform().SetRotation(30.0f);
  GameObject& limb = scene.CreateObject("Limb", &body);
  limb.transform().localPosition = {2.0f, 0.0f};
  limb.transform().localScale = {2.0f, 2.0f};
  // Read before detaching, as the reference for later. The local offset 2 is halved by the body's
  // scale and turned by 30 degrees, giving about (10.87, 2.5).
  const Vec2 position = limb.transform().position();
  const float rotation = limb.transform().rotation();
  ASSERT_EQ(limb.transform().lossyScale(), (Vec2{1.0f, 1.0f}));
  limb.transform().SetParent(nullptr);
  EXPECT_NEAR(limb.transform().position().x, position.x, 1e-5f);
  EXPECT_NEAR(limb.transform().position().y, position.y, 1e-5f);
  EXPECT_FLOAT_EQ(limb.transform().rotation(), rotation);
  // Without a parent, the local scale has to change from 2 to 1 to keep this size, since the
  // body's 0.5 no longer applies.
  EXPECT_EQ(limb.transform().lossyScale(), (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(body.transform().childCount(), 0);
}

}  // namespace
