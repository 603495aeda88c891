/*
 * Totals a recorded run's frames and time, interpolates the car's pose between stored samples, and
 * ranks two runs.
 */
#include "replay/Replay.h"

#include <cmath>

std::uint64_t Replay::FrameCount() const {
  std::uint64_t total = 0;
  for (const ReplayFrameRun& run : frames) total += run.count;
  return total;
}

double Replay::Seconds() const {
  double total = 0.0;
  for (const ReplayFrameRun& run : frames) total += static_cast<double>(run.seconds) * run.count;
  return total;
}

ReplayPose Replay::PoseAt(double seconds) const {
  if (poses.empty()) return {};
  // Written as a negation so that a NaN time also gets the first pose instead of reaching the
  // index cast.
  if (!(seconds > 0.0) || poseInterval <= 0.0f) return poses.front();
  const double place = seconds / poseInterval;
  const auto index = static_cast<std::size_t>(place);
  if (index + 1 >= poses.size()) return poses.back();
  const float t = static_cast<float>(place - static_cast<double>(index));
  const ReplayPose& a = poses[index];
  const ReplayPose& b = poses[index + 1];
  // Angles turn the short way round, so a flip does not spin the ghost backwards.
  float turn = std::fmod(b.angle - a.angle, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  // From 350 to 10 degrees the difference is -340, which becomes +20 here.
  if (turn < -180.0f) turn += 360.0f;
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.angle + turn * t};
}

// The comparisons are strict, so an equal run does not count as better.
bool IsBetterRun(const Replay& candidate, const Replay& incumbent) {
  const ReplayOutcome& a = candidate.outcome;
  const ReplayOutcome& b = incumbent.outcome;
  if (a.finished != b.finished) return a.finished;
  if (a.finished) return a.racingTime < b.racingTime;
  return a.endX - a.startX > b.endX - b.startX;
}
