/*
 * Sorts the points by time once, on construction, so that each lookup can binary search for the
 * pair around the requested time and interpolate between them.
 */
#include "platform/audio/AudioCurve.h"

#include <algorithm>
#include <cmath>

AudioCurve::AudioCurve(std::vector<std::pair<float, float>> points, bool logarithmic)
    : points_(std::move(points)), logarithmic_(logarithmic) {
  // Stable, so points sharing a time keep their given order and can form a sudden step; past the
  // curve's start, the later one applies at that time.
  std::stable_sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The logarithm of zero or less has no meaning; such a curve falls back to straight lines.
  if (logarithmic_) {
    logarithmic_ = std::all_of(points_.begin(), points_.end(), [](const auto& p) { return p.second > 0.0f; });
  }
}

float AudioCurve::At(float seconds) const {
  if (points_.empty()) return 0.0f;
  if (seconds <= points_.front().first) return points_.front().second;
  if (seconds >= points_.back().first) return points_.back().second;
  // The checks above leave a time strictly between the first and last points, so both neighbours
  // exist.
  const auto next = std::upper_bound(points_.begin(), points_.end(), seconds,
                                     [](float t, const auto& p) { return t < p.first; });
  const auto previous = next - 1;
  const float span = next->first - previous->first;
  const float fraction = span > 0.0f ? (seconds - previous->first) / span : 1.0f;
  if (logarithmic_) {
    // Equal time steps multiply the value by equal ratios, which needs the positive values the
    // constructor checked for.
    return previous->second * std::pow(next->second / previous->second, fraction);
  }
  return previous->second + (next->second - previous->second) * fraction;
}
