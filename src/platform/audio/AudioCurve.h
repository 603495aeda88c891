#pragma once

#include <utility>
#include <vector>

// A value over a voice's time in seconds: a constant, or points joined by straight
// lines (in the logarithm of the value when the curve holds frequencies, so a
// sweep from 100 Hz to 400 Hz passes 200 Hz half-way, as the ear expects).
// Before the first point and after the last the curve holds the end value.
class AudioCurve final {
 public:
  AudioCurve() = default;
  explicit AudioCurve(float constant) : points_{{0.0f, constant}} {}
  AudioCurve(std::vector<std::pair<float, float>> points, bool logarithmic);

  float At(float seconds) const;
  bool empty() const { return points_.empty(); }
  const std::vector<std::pair<float, float>>& points() const { return points_; }

 private:
  std::vector<std::pair<float, float>> points_;  // (seconds, value), sorted by time
  bool logarithmic_ = false;
};
