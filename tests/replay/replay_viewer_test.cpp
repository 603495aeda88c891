/*
 * Records a short race through the headless driver, then plays it in a second session through the
 * viewer and checks how many frames the playback has moved after given amounts of real time. The
 * frame position carries over from step to step, so an expected number builds on the one before it
 * until the restart sets it back to zero.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "ReplayPlayback.h"
#include "ReplayViewer.h"
#include "common/Log.h"
#include "platform/system/WindowEvent.h"
#include "replay/ReplayFile.h"
#include "support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A short run of its own, left mid-race: the viewer needs frames, not a result.
Replay RecordShortRun(const TempDir& dir) {
  Log::SetEchoToStderr(false);
  {
    // This block destroys the driver and the session before the recording is read from disk.
    GameOptions options;
    options.storePath = dir.path() / "prefs.sqlite";
    GameSession session(options);
    std::ostringstream events, errors;
    std::istringstream script(
        "until scene Menu 5\ntap AcceptPP\nwait 0.5\ntap OpenStageWin\nwait 0.5\ntap SelectMap1\ntap SelectStage1\n"
        "tap LoadGame\nuntil scene Map1 5\npress Gas\nwait 2\n");
    HeadlessDriver driver(session, events, errors, "short.txt");
    EXPECT_EQ(driver.Run(script), 0) << errors.str();
  }
  ReplayFile::ReadResult read = ReplayFile::Load(dir.path() / "replays" / "recent" / "run-000001.sdreplay");
  EXPECT_TRUE(read.replay) << read.error;
  // The checks above do not stop the helper, so a failed load returns an empty replay and the
  // caller's frame-count assertion ends the test.
  return read.replay ? *read.replay : Replay{};
}

WindowEvent KeyDown(WindowEvent::Key key) {
  WindowEvent event;
  event.kind = WindowEvent::Kind::KeyDown;
  event.key = key;
  return event;
}

TEST(ReplayViewerTest, PausesRunsTwiceAndFourTimesAsFastRestartsAndEnds) {
  const TempDir dir("sundown-viewer");
  Replay replay = RecordShortRun(dir);
  ASSERT_GT(replay.FrameCount(), 100u);
  GameOptions options;
  options.memoryStore = true;
  options.recordReplays = false;
  GameSession session(options);
  ReplayPlayback playback(session, replay);
  ReplayViewer viewer(playback);
  viewer.Start();

  viewer.Advance(10 * kFrame);
  EXPECT_EQ(playback.frame(), 10u);
  EXPECT_TRUE(viewer.TakeEvent(KeyDown(WindowEvent::Key::Digit2)));
  // Ten frames of real time at double speed are 20 playback frames, so 10 becomes 30; five more at
  // four times the speed make 50.
  viewer.Advance(10 * kFrame);
  EXPECT_EQ(playback.frame(), 30u);
  viewer.Press(ReplayViewer::Key::Speed4);
  viewer.Advance(5 * kFrame);
  EXPECT_EQ(playback.frame(), 50u);

  EXPECT_TRUE(viewer.TakeEvent(KeyDown(WindowEvent::Key::Space)));
  // At normal speed this second would be 60 frames; paused, it moves none.
  EXPECT_EQ(viewer.Advance(1.0), 0.0f);
  EXPECT_EQ(playback.frame(), 50u);
  EXPECT_NE(viewer.Status().find("paused"), std::string::npos) << viewer.Status();
  viewer.Press(ReplayViewer::Key::Pause);

  // The player's own input never reaches the game while a replay plays.
  WindowEvent click;
  click.kind = WindowEvent::Kind::PointerDown;
  EXPECT_TRUE(viewer.TakeEvent(click));

  viewer.Press(ReplayViewer::Key::Restart);
  EXPECT_EQ(playback.frame(), 0u);
  viewer.Press(ReplayViewer::Key::Speed1);
  // At normal speed 0.1 s is six frames. The cap of 400 rounds, 40 s in all, makes a playback that
  // never finishes fail instead of hanging the test.
  for (int i = 0; i < 400 && !playback.Done(); ++i) viewer.Advance(0.1);
  EXPECT_TRUE(playback.Done());
  EXPECT_EQ(playback.frame(), replay.FrameCount());
  EXPECT_EQ(playback.Difference(), "");
  EXPECT_NE(viewer.Status().find("the end of the run"), std::string::npos) << viewer.Status();

  EXPECT_TRUE(viewer.TakeEvent(KeyDown(WindowEvent::Key::Escape)));
  EXPECT_TRUE(viewer.quitRequested());
}

}  // namespace
