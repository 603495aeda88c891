#pragma once

// Rounds the window's frame lengths to whole ticks of 1/600 s, carrying what is
// left over to the next frame, so no time is lost. A display at 60 Hz then gives
// the game frames of exactly 1/60 s despite the clock's jitter, and a recorded
// run's frames come in long runs of one length: a replay stays a few kB.
class FrameTicks final {
 public:
  static constexpr double kTicksPerSecond = 600.0;

  // The frame's length in whole ticks for `realSeconds` more of the clock.
  double Take(double realSeconds);

 private:
  double carry_ = 0.0;
};
