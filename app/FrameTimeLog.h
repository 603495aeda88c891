#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// How long the window's frames take, for checking the game's cost on a machine:
// with SUNDOWN_FRAME_TIMES=1 in the environment the window keeps each frame's
// times and prints a summary to stderr when it closes (also on SIGTERM, which SDL
// turns into a quit). Work is what a frame computes (input, game, drawing) before
// it is presented; drawing is the part in the renderer; presenting (the copy to
// the window and any wait for the display) is left out of both, but not out of
// cores busy: the process's CPU time over the wall time, every thread counted
// (sound, storage).
class FrameTimeLog final {
 public:
  using Clock = std::chrono::steady_clock;

  // A log when the environment asks for one.
  static std::optional<FrameTimeLog> FromEnvironment();

  FrameTimeLog();

  void BeginFrame();
  void BeginDrawing();
  void EndDrawing();  // the picture is ready to be presented
  void EndFrame();

  struct Figures {
    int frames = 0;
    double workMean = 0.0, workP99 = 0.0, workMax = 0.0;  // milliseconds
    double drawMean = 0.0, drawP99 = 0.0;
    double presentMean = 0.0;
    double intervalMean = 0.0, intervalP99 = 0.0;  // start to start
    double wallSeconds = 0.0, cpuSeconds = 0.0;
    double coresBusy = 0.0;
  };
  // From frame lengths in milliseconds (the p99 is the nearest-rank one) and the
  // clocks' totals; `intervals` may be one shorter than `work`.
  static Figures Summarise(std::vector<double> work, std::vector<double> drawing, std::vector<double> presenting,
                           std::vector<double> intervals, double wallSeconds, double cpuSeconds);
  Figures Summary() const;
  std::string Report() const;

 private:
  std::vector<double> work_;
  std::vector<double> drawing_;
  std::vector<double> presenting_;
  std::vector<double> intervals_;
  Clock::time_point start_;
  std::clock_t cpuStart_;
  std::optional<Clock::time_point> frameStart_;
  std::optional<Clock::time_point> drawStart_;
  std::optional<Clock::time_point> drawEnd_;
  std::optional<Clock::time_point> lastFrameStart_;
};
