#pragma once

#include <string>

#include "ReplayPlayback.h"

struct WindowEvent;

// A replay in the window: the recorded frames run on the window's clock at the
// chosen speed, and the player's input drives the viewer instead of the game
// (space pauses and resumes, 1, 2 and 4 set the speed, R restarts, Escape ends).
// Losing the window's focus pauses it. The window's title shows where it stands.
class ReplayViewer final {
 public:
  explicit ReplayViewer(ReplayPlayback& playback) : playback_(playback) {}

  void Start();
  // True when the event is the viewer's (every input event is: the game gets none).
  bool TakeEvent(const WindowEvent& event);
  // Runs as many recorded frames as `realSeconds` at the speed covers; returns the
  // game seconds they ran (0 while paused or after the end).
  float Advance(double realSeconds);
  // "Replay map 1-2  12.3 / 45.0 s  2x", with "paused" or the end's line.
  std::string Status() const;
  bool quitRequested() const { return quit_; }

  // Keys as the viewer knows them, so tests need no window.
  enum class Key { Pause, Speed1, Speed2, Speed4, Restart, Quit };
  void Press(Key key);
  bool paused() const { return paused_; }
  int speed() const { return speed_; }

 private:
  ReplayPlayback& playback_;
  bool paused_ = false;
  bool quit_ = false;
  bool ended_ = false;
  int speed_ = 1;
  double owed_ = 0.0;  // game seconds the window's clock has run ahead of the frames
  std::string ending_;
};
