/*
 * Loads tiny scenes of labelled components, runs whole frames and compares what the components
 * wrote to a shared journal with the exact lines and order expected. Scenes are changed either
 * between frames or from inside a Ticker's Update through a one-shot hook, so a change can land
 * before or after the place the running pass has reached. The journal is global and keeps growing
 * until cleared, so a test that measures a frame clears it first or calls UpdatesOfOneFrame, which
 * does so. Load has already run the first Starts when it returns, and most tests clear those lines
 * away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Scene.h"
#include "support/LoopFixture.h"

// The frame's phases visit lists of the components that can run, kept as objects
// and components change. These tests change them in the middle of a phase, between
// frames, and in ways that leave a list stale if it is not told.

namespace {

// Append order is run order, so comparing the whole vector checks the sequence as well as the
// counts.
std::vector<std::string> journal;

// Notes its Update, LateUpdate and FixedUpdate; a hook set by the test runs in its
// Update (once).
class Ticker final : public Component {
 public:
  explicit Ticker(std::string label) : label_(std::move(label)) {
    // Makes the callback reachable by name, which the timer test needs for Invoke("Ping", ...). It
    // captures this, so it is valid only while the component lives.
    RegisterMethod("Ping", [this] { journal.push_back(label_ + ".Ping"); });
  }
  void Start() override { journal.push_back(label_ + ".Start"); }
  void FixedUpdate() override { journal.push_back(label_ + ".Fixed"); }
  void Update() override {
    journal.push_back(label_ + ".Update");
    // The hook is moved out before it is called, so it fires in one frame and the next frame shows
    // the settled state. The line above is written first, so the component's own Update is in the
    // journal whatever the hook then switches off.
    if (auto hook = std::exchange(onUpdate, nullptr)) hook();
  }
  void LateUpdate() override { journal.push_back(label_ + ".Late"); }

  // Hooks capture locals of the test by reference, so the frame that consumes one must run while
  // those locals still exist.
  std::function<void()> onUpdate;

 private:
  std::string label_;
};

// Has only a LateUpdate of its own.
class LateOnly final : public Component {
 public:
  void LateUpdate() override { journal.push_back(gameObject().name + ".LateOnly"); }
};

class ScenePhaseListsTest : public LoopFixture {
 protected:
  // The journal outlives a fixture, so lines left by an earlier test in the same process are
  // dropped here.
  void SetUp() override {
    LoopFixture::SetUp();
    journal.clear();
  }
  // Looks among switched-off objects too, because tests fetch tickers on them. The result is
  // dereferenced unchecked: the name must exist and carry a Ticker.
  Ticker& TickerOn(const std::string& name) { return *scene().FindIncludingInactive(name)->GetComponent<Ticker>(); }
  // The Update lines of one frame.
  std::vector<std::string> UpdatesOfOneFrame() {
    journal.clear();
    RunFrames(1);
    std::vector<std::string> updates;
    for (const std::string& line : journal) {
      // Start, Fixed and Late lines are left out, so the result does not depend on whether a fixed
      // step falls in this frame. They stay in the journal itself.
      if (line.ends_with(".Update")) updates.push_back(line);
    }
    return updates;
  }
};

struct MidPassCase {
  const char* name;
  // What a's Update (first in order) or c's Update (last) does, given the scene.
  bool fromLast;
  std::function<void(Scene&)> change;
  // Expected in the frame whose Update runs the change; nextFrame is for the one after, when the
  // hook is spent.
  std::vector<std::string> sameFrame;
  std::vector<std::string> nextFrame;
};

TEST_F(ScenePhaseListsTest, ChangesMadeDuringUpdateTakeEffectWhereAWalkOverTheObjectsWouldSeeThem) {
  const MidPassCase cases[] = {
      {"a disables b", false, [](Scene& s) { s.Find("b")->GetComponent<Ticker>()->SetEnabled(false); },
       {"a.Update", "c.Update"}, {"a.Update", "c.Update"}},
      {"a switches b's object off", false, [](Scene& s) { s.Find("b")->SetActive(false); },
       {"a.Update", "c.Update"}, {"a.Update", "c.Update"}},
      {"a destroys b", false, [](Scene& s) { s.Destroy(s.Find("b")); }, {"a.Update", "c.Update"},
       {"a.Update", "c.Update"}},
      {"a switches c's parent off", false, [](Scene& s) { s.Find("holder")->SetActive(false); }, {"a.Update", "b.Update"},
       {"a.Update", "b.Update"}},
      {"c disables a", true, [](Scene& s) { s.Find("a")->GetComponent<Ticker>()->SetEnabled(false); },
       {"a.Update", "b.Update", "c.Update"}, {"b.Update", "c.Update"}},
  };
  // Loading replaces the scene of the case before, so the names a, b and c refer to new objects in
  // each round.
  for (const MidPassCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, [](Scene& s) {
      s.CreateObject("a").AddComponent<Ticker>("a");
      s.CreateObject("b").AddComponent<Ticker>("b");
      // The holder has no ticker of its own. Switching it off tests that c stops because of its
      // parent, with c's own flags untouched.
      GameObject& holder = s.CreateObject("holder");
      s.CreateObject("c", &holder).AddComponent<Ticker>("c");
    });
    TickerOn(c.fromLast ? "c" : "a").onUpdate = [&] { c.change(scene()); };
    // When c disables a, a has already run, so this frame still lists a, b and c; the next lists b
    // and c. When a disables b, the pass has not reached b, so b is missing at once.
    EXPECT_EQ(UpdatesOfOneFrame(), c.sameFrame);
    EXPECT_EQ(UpdatesOfOneFrame(), c.nextFrame);
  }
}

TEST_F(ScenePhaseListsTest, AComponentSwitchedOnDuringUpdateRunsInTheSamePassOnlyWhenItComesLater) {
  struct Case {
    const char* name;
    const char* waker;
    const char* sleeper;
    std::vector<std::string> sameFrame;
  };
  const Case cases[] = {
      {"later one enabled", "a", "c", {"a.Update", "b.Update", "c.Update"}},
      {"earlier one enabled", "c", "a", {"b.Update", "c.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.name, [](Scene& s) {
      s.CreateObject("a").AddComponent<Ticker>("a");
      s.CreateObject("b").AddComponent<Ticker>("b");
      s.CreateObject("c").AddComponent<Ticker>("c");
    });
    Ticker& sleeper = TickerOn(c.sleeper);
    sleeper.SetEnabled(false);
    // The sleeper had its Start during Load and now sits out a full frame, so waking it has to
    // bring it back among the running components.
    RunFrames(1);
    TickerOn(c.waker).onUpdate = [&] { sleeper.SetEnabled(true); };
    // With a as waker, the pass has yet to reach c, so c runs in this frame. With c as waker, a's
    // place has passed, so a is missing until the next frame.
    EXPECT_EQ(UpdatesOfOneFrame(), c.sameFrame);
    EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
  }
}

TEST_F(ScenePhaseListsTest, AnObjectSwitchedBackOnDuringUpdateRunsAtOnceWhenItComesLater) {
  Load("back on", [](Scene& s) {
    s.CreateObject("a").AddComponent<Ticker>("a");
    s.CreateObject("b").AddComponent<Ticker>("b");
  });
  scene().Find("b")->SetActive(false);
  EXPECT_EQ(UpdatesOfOneFrame(), std::vector<std::string>{"a.Update"});
  // b is switched off at this point, hence the lookup that includes inactive objects.
  TickerOn("a").onUpdate = [&] { scene().FindIncludingInactive("b")->SetActive(true); };
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"a.Update", "b.Update"}));
}

TEST_F(ScenePhaseListsTest, PhasesRunByObjectThenByPlaceOnTheObjectWhateverOrderComponentsCameIn) {
  Load("order", [](Scene& s) {
    s.CreateObject("first").AddComponent<Ticker>("first.0");
    s.CreateObject("second").AddComponent<Ticker>("second.0");
  });
  // Added after the second object's: still runs before it, as the first object comes first.
  scene().Find("first")->AddComponent<Ticker>("first.1");
  // Made during Update: not started, so it waits for its Start in the next frame.
  TickerOn("second").onUpdate = [&] { scene().Find("first")->AddComponent<Ticker>("first.2"); };
  EXPECT_EQ(UpdatesOfOneFrame(), (std::vector<std::string>{"first.0.Update", "first.1.Update", "second.0.Update"}));
  // The previous call leaves its frame's lines behind, and the next comparison is with the whole
  // journal.
  journal.clear();
  RunFrames(1);  // one fixed step falls in this frame
  // The order is Start, Fixed, Update, Late. Within a phase all components of the first object
  // come before the second's, so first.2 runs ahead of second.0 although it was added last.
  const std::vector<std::string> expected = {
      "first.2.Start",  "first.0.Fixed",  "first.1.Fixed",  "first.2.Fixed", "second.0.Fixed",
      "first.0.Update", "first.1.Update", "first.2.Update", "second.0.Update",
      "first.0.Late",   "first.1.Late",   "first.2.Late",   "second.0.Late",
  };
  EXPECT_EQ(journal, expected);
}

TEST_F(ScenePhaseListsTest, AComponentWithOnlyALateUpdateStillGetsItEveryFrame) {
  Load("late only", [](Scene& s) { s.CreateObject("x").AddComponent<LateOnly>(); });
  journal.clear();
  RunFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"x.LateOnly", "x.LateOnly", "x.LateOnly"}));
}

TEST_F(ScenePhaseListsTest, ReparentingUnderASwitchedOffObjectStopsAndMovingBackResumes) {
  Load("reparent", [](Scene& s) {
    s.CreateObject("off").SetActive(false);
    s.CreateObject("a").AddComponent<Ticker>("a");
  });
  GameObject& a = *scene().Find("a");
  // Only the parent changes here; a's own active flag stays on. The reference taken above saves
  // looking a up again while it is inactive.
  a.transform().SetParent(&scene().FindIncludingInactive("off")->transform());
  EXPECT_TRUE(UpdatesOfOneFrame().empty());
  a.transform().SetParent(nullptr);
  EXPECT_EQ(UpdatesOfOneFrame(), std::vector<std::string>{"a.Update"});
}

TEST_F(ScenePhaseListsTest, TimersRunForDisabledComponentsFreezeWhileSwitchedOffAndJoinWhenFirstSet) {
  Load("timers", [](Scene& s) {
    s.CreateObject("a").AddComponent<Ticker>("a");
    s.CreateObject("b").AddComponent<Ticker>("b");
  });
  Ticker& a = TickerOn("a");
  Ticker& b = TickerOn("b");
  // A component with no timer yet gets one from another component's Update.
  a.onUpdate = [&] { b.Invoke("Ping", 0.1f); };
  // Disabling the component must not hold back its timer; only switching its object off does, as
  // the second half shows.
  b.SetEnabled(false);
  journal.clear();
  RunFrames(9);  // 0.15 s: due after 0.1 s, disabled or not
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Ping"), 1);

  // Due after three frames, but the object goes off before any of them runs. The 12 frames that
  // follow (0.2 s) would be ample if the timer still counted.
  b.Invoke("Ping", 0.05f);
  b.gameObject().SetActive(false);
  journal.clear();
  RunFrames(12);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Ping"), 0);
  b.gameObject().SetActive(true);
  // Four frames are about 0.067 s, enough for the 0.05 s that was left waiting. The count was 0
  // before, so the one Ping comes from these frames.
  RunFrames(4);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Ping"), 1);
}

TEST_F(ScenePhaseListsTest, StartsRunByStartOrderThenCreationAndOnlyOnceSwitchedOn) {
  class Early final : public Component {
   public:
    void Start() override { journal.push_back(gameObject().name + ".EarlyStart"); }
    // Lower values start first: this puts two's Start ahead of one's, although one was created
    // earlier.
    int StartOrder() const override { return -1; }
  };
  Load("starts", [](Scene& s) {
    s.CreateObject("one").AddComponent<Ticker>("one");
    s.CreateObject("two").AddComponent<Early>();
    GameObject& three = s.CreateObject("three");
    three.AddComponent<Ticker>("three");
    three.GetComponent<Ticker>()->SetEnabled(false);
  });
  // Reads the lines written during Load, so the journal must not be cleared before this and must
  // hold at least two.
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 2),
            (std::vector<std::string>{"two.EarlyStart", "one.Start"}));
  // Disabled at its first frame: it starts once enabled, even much later.
  RunFrames(5);
  journal.clear();
  // Enabled component, switched-off object: both conditions have to hold before Start runs, so two
  // more frames bring nothing.
  scene().Find("three")->SetActive(false);
  TickerOn("three").SetEnabled(true);
  RunFrames(2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "three.Start"), 0);
  scene().FindIncludingInactive("three")->SetActive(true);
  journal.clear();
  RunFrames(1);
  ASSERT_FALSE(journal.empty());
  // The late Start comes ahead of the other objects' phases, and three's first Update follows in
  // the same frame.
  EXPECT_EQ(journal.front(), "three.Start");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "three.Update"), 1);
}

}  // namespace
