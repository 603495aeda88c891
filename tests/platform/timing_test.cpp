/*
 * Steps a scene with one component through counted frames of 1/60 s and checks delayed calls and
 * coroutine sequences just before and just at the frame they fall due. Delayed calls raise
 * counters on the component, while sequences write through pointers to locals of the test, so
 * their progress can still be read once the component is gone. MakeTimed loads the scene and must
 * come first in a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Sequence.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/LoopFixture.h"

namespace {

// Counts calls by name and runs sequences handed to it.
class Timed final : public Component {
 public:
  Timed() {
    // Invoke, InvokeRepeating and CancelInvoke work by these names, so they have to be registered
    // before a test schedules them.
    RegisterMethod("Tick", [this] { ++ticks; });
    RegisterMethod("Other", [this] { ++others; });
  }
  int ticks = 0;
  int others = 0;
};

// Marks when the sequence's frame (and its locals) are destroyed.
struct Sentinel {
  // The flag is written from the destructor, so it must outlive the sequence that holds the
  // sentinel.
  explicit Sentinel(bool* flag) : destroyed(flag) {}
  ~Sentinel() { *destroyed = true; }
  bool* destroyed;
};

// The count tells how far it got: 1 once started, 2 after one wait, 3 after both. The pointer is
// kept across the waits, so its target must outlive any resume.
Sequence CountSteps(int* steps, float seconds) {
  ++*steps;
  co_await WaitSeconds(seconds);
  ++*steps;
  co_await WaitSeconds(seconds);
  ++*steps;
}

Sequence GuardedWait(bool* destroyed, int* steps) {
  // Lives in the coroutine frame across the wait, so the flag tells a destroyed sequence from one
  // that is merely suspended.
  Sentinel sentinel(destroyed);
  ++*steps;
  co_await WaitSeconds(1.0f);
  ++*steps;
}

Sequence WaitOneFrame(std::vector<std::uint64_t>* frames) {
  frames->push_back(Time::FrameCount());
  co_await NextFrame();
  frames->push_back(Time::FrameCount());
}

Sequence WaitForFlag(const bool* flag, int* steps) {
  // The pointer is captured, not the value, so a later change of the flag is seen when the
  // condition is tested again.
  co_await WaitUntil([flag] { return *flag; });
  ++*steps;
}

Sequence WaitForOperation(AsyncOperationPtr op, int* steps) {
  co_await WaitFor(std::move(op));
  ++*steps;
}

Sequence Child(int* steps) {
  ++*steps;
  co_await WaitSeconds(0.5f);
  ++*steps;
}

Sequence Parent(int* steps, int* after) {
  co_await Child(steps);
  ++*after;
}

class TimingTest : public LoopFixture {
 protected:
  // The reference is good until the object is destroyed or another scene is loaded.
  Timed& MakeTimed() {
    Load("timing", [](Scene& s) { s.CreateObject("timed").AddComponent<Timed>(); });
    return *scene().Find("timed")->GetComponent<Timed>();
  }
};

TEST_F(TimingTest, FirstStepRunsAtOnceAndSecondsCountGameTime) {
  Timed& timed = MakeTimed();
  int steps = 0;
  timed.StartSequence(CountSteps(&steps, 1.0f));
  EXPECT_EQ(steps, 1);
  // 59 frames fall one short of a second; the 60th completes it.
  RunFrames(59);
  EXPECT_EQ(steps, 1);
  RunFrames(1);
  EXPECT_EQ(steps, 2);
  RunFrames(60);
  EXPECT_EQ(steps, 3);
}

TEST_F(TimingTest, PauseStopsWaitsAndDelayedCalls) {
  Timed& timed = MakeTimed();
  int steps = 0;
  timed.StartSequence(CountSteps(&steps, 0.5f));
  timed.Invoke("Tick", 0.5f);
  // 0.25 s of the 0.5 s pass before the pause. The 600 paused frames add nothing, then 14 frames
  // are one short and the 15th makes up the rest.
  RunFrames(15);
  Time::SetTimeScale(0.0f);
  RunFrames(600);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(timed.ticks, 0);
  Time::SetTimeScale(1.0f);
  RunFrames(14);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(timed.ticks, 0);
  RunFrames(1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(timed.ticks, 1);
}

TEST_F(TimingTest, CancelByNameRemovesEveryPendingCallOfThatName) {
  Timed& timed = MakeTimed();
  timed.Invoke("Tick", 0.1f);
  timed.Invoke("Tick", 0.2f);
  // A repeating call is cancelled by name along with the single ones, while Other keeps its own
  // schedule.
  timed.InvokeRepeating("Tick", 0.3f, 0.1f);
  timed.Invoke("Other", 0.2f);
  EXPECT_TRUE(timed.IsInvoking("Tick"));
  timed.CancelInvoke("Tick");
  EXPECT_FALSE(timed.IsInvoking("Tick"));
  RunFrames(120);
  EXPECT_EQ(timed.ticks, 0);
  EXPECT_EQ(timed.others, 1);
}

TEST_F(TimingTest, RepeatingCallFiresEveryPeriodUntilCancelled) {
  Timed& timed = MakeTimed();
  timed.InvokeRepeating("Tick", 0.5f, 1.0f);
  RunFrames(30);
  EXPECT_EQ(timed.ticks, 1);
  // The first call came at 0.5 s; these 120 frames reach 2.5 s and so add the calls at 1.5 s and
  // 2.5 s.
  RunFrames(120);
  EXPECT_EQ(timed.ticks, 3);
  timed.CancelInvoke("Tick");
  RunFrames(120);
  EXPECT_EQ(timed.ticks, 3);
}

TEST_F(TimingTest, ACallThatCancelsAnotherDueCallWins) {
  Timed& timed = MakeTimed();
  timed.RegisterMethod("Cancel", [&timed] { timed.CancelInvoke("Tick"); });
  // Both calls fall due in the same frame and this one was scheduled first, so Tick must be
  // dropped even though its time has come.
  timed.Invoke("Cancel", 0.25f);
  timed.Invoke("Tick", 0.25f);
  RunFrames(60);
  EXPECT_EQ(timed.ticks, 0);
}

TEST_F(TimingTest, SequenceDiesWithItsObject) {
  Timed& timed = MakeTimed();
  bool destroyed = false;
  int steps = 0;
  int ticks = 0;  // the component itself is freed at the end of the frame
  // Registering the name again redirects Tick to a local, which can be read after the component is
  // freed.
  timed.RegisterMethod("Tick", [&ticks] { ++ticks; });
  timed.StartSequence(GuardedWait(&destroyed, &steps));
  timed.Invoke("Tick", 0.5f);
  scene().Destroy(&timed.gameObject());
  // Checked before any frame runs: the sequence is torn down inside Destroy, ahead of the
  // component itself.
  EXPECT_TRUE(destroyed);
  RunFrames(120);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimingTest, InactiveObjectMakesNoProgressAndResumesWhereItStood) {
  Timed& timed = MakeTimed();
  int steps = 0;
  timed.StartSequence(CountSteps(&steps, 1.0f));
  timed.Invoke("Tick", 1.0f);
  RunFrames(30);
  timed.gameObject().SetActive(false);
  RunFrames(300);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(timed.ticks, 0);
  timed.gameObject().SetActive(true);
  // Half of the second had passed before the object went off, so 29 frames are one too few and the
  // 30th finishes both waits.
  RunFrames(29);
  EXPECT_EQ(steps, 1);
  RunFrames(1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(timed.ticks, 1);
}

TEST_F(TimingTest, OneFrameMeansTheNextFrameEvenWhilePaused) {
  Timed& timed = MakeTimed();
  std::vector<std::uint64_t> frames;
  Time::SetTimeScale(0.0f);
  timed.StartSequence(WaitOneFrame(&frames));
  RunFrames(1);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(TimingTest, ConditionAndOperationWaits) {
  Timed& timed = MakeTimed();
  bool flag = false;
  int steps = 0;
  auto op = std::make_shared<AsyncOperation>();
  timed.StartSequence(WaitForFlag(&flag, &steps));
  timed.StartSequence(WaitForOperation(op, &steps));
  RunFrames(10);
  EXPECT_EQ(steps, 0);
  flag = true;
  RunFrames(1);
  EXPECT_EQ(steps, 1);
  op->Complete();
  RunFrames(1);
  EXPECT_EQ(steps, 2);
}

TEST_F(TimingTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  Timed& timed = MakeTimed();
  int steps = 0;
  int after = 0;
  timed.StartSequence(Parent(&steps, &after));
  // Starting the parent runs straight into the child's first step, with no frame in between.
  EXPECT_EQ(steps, 1);
  RunFrames(30);
  EXPECT_EQ(steps, 2);
  // The child's last step and the parent's continuation share one frame.
  EXPECT_EQ(after, 1);
}

TEST_F(TimingTest, StoppedSequenceNeverResumes) {
  Timed& timed = MakeTimed();
  int steps = 0;
  const int id = timed.StartSequence(CountSteps(&steps, 0.1f));
  EXPECT_TRUE(timed.IsSequenceRunning(id));
  timed.StopSequence(id);
  EXPECT_FALSE(timed.IsSequenceRunning(id));
  // A full second, far beyond the 0.2 s both waits would have taken.
  RunFrames(60);
  EXPECT_EQ(steps, 1);
}

Sequence StopsAllFromInside(Timed* owner, int* steps) {
  ++*steps;
  co_await NextFrame();
  // Called while this very sequence is running. It carries on to its next wait and is not resumed
  // from there, so the count ends at 2.
  owner->StopAllSequences();
  ++*steps;
  co_await NextFrame();
  ++*steps;
}

TEST_F(TimingTest, SequenceMayStopItselfSafely) {
  Timed& timed = MakeTimed();
  int steps = 0;
  timed.StartSequence(StopsAllFromInside(&timed, &steps));
  RunFrames(5);
  EXPECT_EQ(steps, 2);
}

}  // namespace
