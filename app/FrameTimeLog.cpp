/*
 * Times the stages of each frame and sums them up as means, 99th percentiles and a CPU load. The
 * window calls BeginFrame, BeginDrawing, EndDrawing and EndFrame in that order; the first three
 * leave time stamps, and EndFrame turns them into one entry in each of the work, drawing and
 * presenting lists. Summary hands copies of the lists to Summarise, and Report formats the result,
 * so both can be asked for while frames are still being added.
 */
#include "FrameTimeLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string_view>

namespace {

double Milliseconds(FrameTimeLog::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Mean(const std::vector<double>& values) {
  return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The smallest value with at least 99% of the values at or below it.
double P99(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Nearest rank, counted from 1: 150 values give 148.5, so rank 149 and index 148; 10 values give
  // 9.9, so rank 10, the largest.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace

std::optional<FrameTimeLog> FrameTimeLog::FromEnvironment() {
  const char* wanted = std::getenv("SUNDOWN_FRAME_TIMES");
  // Unset, empty and "0" mean no log; other text, even "off", starts one.
  if (!wanted || std::string_view(wanted).empty() || std::string_view(wanted) == "0") return std::nullopt;
  return FrameTimeLog();
}

FrameTimeLog::FrameTimeLog() : start_(Clock::now()), cpuStart_(std::clock()) {}

void FrameTimeLog::BeginFrame() {
  const Clock::time_point now = Clock::now();
  // The first frame has no earlier start to measure from, so it adds no interval.
  if (lastFrameStart_) intervals_.push_back(Milliseconds(now - *lastFrameStart_));
  lastFrameStart_ = now;
  frameStart_ = now;
  // Cleared so that a frame that draws nothing does not pick up the stamps of the frame before.
  drawStart_.reset();
  drawEnd_.reset();
}

void FrameTimeLog::BeginDrawing() { drawStart_ = Clock::now(); }

void FrameTimeLog::EndDrawing() { drawEnd_ = Clock::now(); }

void FrameTimeLog::EndFrame() {
  // Without a BeginFrame since the last EndFrame there is nothing to measure, and the lists keep
  // equal lengths.
  if (!frameStart_) return;
  const Clock::time_point now = Clock::now();
  // A frame that never ended its drawing counts as work up to now, with a presenting time of 0.
  const Clock::time_point ready = drawEnd_.value_or(now);
  work_.push_back(Milliseconds(ready - *frameStart_));
  drawing_.push_back(drawStart_ ? Milliseconds(ready - *drawStart_) : 0.0);
  presenting_.push_back(Milliseconds(now - ready));
  frameStart_.reset();
}

FrameTimeLog::Figures FrameTimeLog::Summarise(std::vector<double> work, std::vector<double> drawing,
                                              std::vector<double> presenting, std::vector<double> intervals,
                                              double wallSeconds, double cpuSeconds) {
  Figures figures;
  figures.frames = static_cast<int>(work.size());
  figures.workMean = Mean(work);
  figures.workP99 = P99(work);
  figures.workMax = work.empty() ? 0.0 : *std::max_element(work.begin(), work.end());
  figures.drawMean = Mean(drawing);
  // Mean has to come first: the move leaves the list without its values.
  figures.drawP99 = P99(std::move(drawing));
  figures.presentMean = Mean(presenting);
  figures.intervalMean = Mean(intervals);
  figures.intervalP99 = P99(std::move(intervals));
  figures.wallSeconds = wallSeconds;
  figures.cpuSeconds = cpuSeconds;
  figures.coresBusy = wallSeconds > 0.0 ? cpuSeconds / wallSeconds : 0.0;
  return figures;
}

FrameTimeLog::Figures FrameTimeLog::Summary() const {
  const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  const double cpu = static_cast<double>(std::clock() - cpuStart_) / CLOCKS_PER_SEC;
  return Summarise(work_, drawing_, presenting_, intervals_, wall, cpu);
}

std::string FrameTimeLog::Report() const {
  const Figures f = Summary();
  char line[400];
  std::snprintf(line, sizeof line,
                "sundown: frame times: %d frames in %.1f s; work mean %.2f ms, p99 %.2f ms, max %.2f ms; "
                "drawing mean %.2f ms, p99 %.2f ms; presenting mean %.2f ms; frame to frame mean %.2f ms, "
                "p99 %.2f ms; cpu %.1f s: %.2f cores busy\n",
                f.frames, f.wallSeconds, f.workMean, f.workP99, f.workMax, f.drawMean, f.drawP99, f.presentMean,
                f.intervalMean, f.intervalP99, f.cpuSeconds, f.coresBusy);
  return line;
}
