/*
 * Plays a recorded run at the window's pace by turning real time into a debt of game seconds and
 * paying it off in whole recorded frames. WindowLoop offers each event to TakeEvent first, then
 * calls Advance once per frame and puts Status in the title. Start begins the playback and clears
 * the debt, both on opening and on a restart, and leaves pause and speed as they were.
 */
#include "ReplayViewer.h"

#include <cstdio>
#include <iostream>

#include "platform/scene/Time.h"
#include "platform/system/WindowEvent.h"

namespace {

// A slow machine plays a fast replay slower rather than stall the window.
constexpr int kMostFramesPerPresent = 32;

}  // namespace

void ReplayViewer::Start() {
  playback_.Start();
  owed_ = 0.0;
  ended_ = false;
  ending_.clear();
}

void ReplayViewer::Press(Key key) {
  switch (key) {
    case Key::Pause: paused_ = !paused_; break;
    case Key::Speed1: speed_ = 1; break;
    case Key::Speed2: speed_ = 2; break;
    case Key::Speed4: speed_ = 4; break;
    case Key::Restart: Start(); break;
    case Key::Quit: quit_ = true; break;
  }
}

bool ReplayViewer::TakeEvent(const WindowEvent& event) {
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
      // A held space would otherwise flip the pause with each key repeat.
      if (event.repeat) return true;
      switch (event.key) {
        case WindowEvent::Key::Space:
        case WindowEvent::Key::P: Press(Key::Pause); break;
        case WindowEvent::Key::Digit1: Press(Key::Speed1); break;
        case WindowEvent::Key::Digit2: Press(Key::Speed2); break;
        case WindowEvent::Key::Digit4: Press(Key::Speed4); break;
        case WindowEvent::Key::R: Press(Key::Restart); break;
        case WindowEvent::Key::Escape: Press(Key::Quit); break;
        default: break;
      }
      return true;
    case Kind::FocusLost:
      // Taken here, so WindowLoop does not press the game's own pause button in the middle of a
      // recorded run.
      paused_ = true;
      return true;
    case Kind::KeyUp:
    case Kind::Text:
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::PadButtonDown:
    case Kind::PadButtonUp:
    case Kind::PadAxis:
      return true;
    case Kind::PointerMove:
      // The mouse moving still shows the cursor the window hid; a finger is the viewer's.
      return !event.mouse();
    case Kind::Quit:
    case Kind::FocusGained:
    case Kind::Resized:
    case Kind::PadRemoved:
      return false;
  }
  return false;
}

float ReplayViewer::Advance(double realSeconds) {
  if (paused_ || ended_) return 0.0f;
  // At speed 4 a present of 0.016 s adds 0.064 s; with recorded frames of 0.02 s, three run and
  // 0.004 s stays owed for the next call.
  owed_ += realSeconds * speed_;
  double ran = 0.0;
  for (int i = 0; i < kMostFramesPerPresent && !playback_.Done(); ++i) {
    const double next = playback_.NextFrameSeconds();
    if (owed_ + 1e-6 < next) break;  // frame lengths are floats, the clock a double
    owed_ -= next;
    playback_.Step();
    ran += Time::DeltaTime();
  }
  // What the frame limit left unpaid is cut to a quarter of a second, so a slow machine does not
  // build up a debt that it would race through later.
  if (owed_ > 0.25) owed_ = 0.25;
  if (playback_.Done() && !ended_) {
    ended_ = true;
    const std::string difference = playback_.Difference();
    if (difference.empty()) {
      ending_ = "the end of the run; R to watch again";
    } else {
      // Checked before the window opened, so this is only a game changed under it.
      ending_ = "no longer matches this game";
      std::cerr << "sundown: the replay no longer matches this game: " << difference << "\n";
    }
  }
  return static_cast<float>(ran);
}

std::string ReplayViewer::Status() const {
  const Replay& replay = playback_.replay();
  char line[160];
  std::snprintf(line, sizeof line, "Sundown Run - replay of map %d-%d  %.1f / %.1f s  %dx", replay.map, replay.stage,
                playback_.seconds(), replay.Seconds(), speed_);
  std::string status = line;
  if (ended_) {
    status += "  - " + ending_;
  } else if (paused_) {
    status += "  - paused (space resumes)";
  }
  return status;
}
