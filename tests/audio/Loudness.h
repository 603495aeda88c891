#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Measures of a recording as a mixing engineer reads them: sample peak, DC
// offset, the biggest jump between two neighbouring samples (a cut mid-wave
// shows as one), and integrated loudness after ITU-R BS.1770 (K-weighted, 400 ms
// blocks, absolute gate at -70 LUFS and relative gate 10 LU under the mean).
namespace Loudness {

inline double ToDb(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0; }

struct Window {
  std::size_t from = 0;  // first sample
  std::size_t to = 0;    // one past the last
};

inline Window Seconds(double from, double to, int rate, std::size_t size) {
  const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate);
  const auto b = std::min(size, static_cast<std::size_t>(std::max(0.0, to) * rate));
  return {std::min(a, b), b};
}

inline double Peak(const std::vector<std::vector<float>>& channels, Window w) {
  double peak = 0.0;
  for (const auto& c : channels) {
    for (std::size_t i = w.from; i < std::min(w.to, c.size()); ++i) peak = std::max(peak, static_cast<double>(std::fabs(c[i])));
  }
  return peak;
}

inline double Dc(const std::vector<float>& channel, Window w) {
  double sum = 0.0;
  const std::size_t to = std::min(w.to, channel.size());
  for (std::size_t i = w.from; i < to; ++i) sum += channel[i];
  return to > w.from ? sum / static_cast<double>(to - w.from) : 0.0;
}

inline double Rms(const std::vector<std::vector<float>>& channels, Window w) {
  double sum = 0.0;
  std::size_t count = 0;
  for (const auto& c : channels) {
    for (std::size_t i = w.from; i < std::min(w.to, c.size()); ++i, ++count) sum += static_cast<double>(c[i]) * c[i];
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// The largest |x[n] - x[n-1]| of any channel in the window, and where it is.
inline double MaxJump(const std::vector<std::vector<float>>& channels, Window w, std::size_t* at = nullptr) {
  double jump = 0.0;
  for (const auto& c : channels) {
    for (std::size_t i = std::max<std::size_t>(w.from, 1); i < std::min(w.to, c.size()); ++i) {
      const double step = std::fabs(c[i] - c[i - 1]);
      if (step <= jump) continue;
      jump = step;
      if (at) *at = i;
    }
  }
  return jump;
}

// One biquad section, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting filters of BS.1770 for any sample rate (the standard's
// pre-filter and RLB high-pass, from their analogue prototypes).
inline std::vector<Biquad> KWeighting(int rate) {
  const double fs = rate;
  std::vector<Biquad> stages;
  {
    const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / fs), vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    stages.push_back({(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                      2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0});
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / fs);
    const double a0 = 1.0 + k / q + k * k;
    stages.push_back({1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0});
  }
  return stages;
}

// The K-weighted loudness (LUFS) of each 400 ms block of the window, blocks 100 ms apart.
// Integrated loudness in LUFS of the window; -200 when all of it is gated out.
inline double Integrated(const std::vector<std::vector<float>>& channels, int rate, Window w,
                         std::vector<double>* momentary = nullptr) {
  if (channels.empty() || rate <= 0 || w.to <= w.from) return -200.0;
  const std::size_t n = w.to - w.from;
  std::vector<double> power(n, 0.0);  // sum over channels of the K-weighted square
  for (const auto& c : channels) {
    std::vector<Biquad> k = KWeighting(rate);
    for (std::size_t i = 0; i < n && w.from + i < c.size(); ++i) {
      double y = c[w.from + i];
      for (Biquad& stage : k) y = stage.Process(y);
      power[i] += y * y;
    }
  }
  const auto block = static_cast<std::size_t>(0.4 * rate);
  const std::size_t hop = block / 4;
  std::vector<double> blocks;
  for (std::size_t start = 0; start + block <= n; start += hop) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + block; ++i) sum += power[i];
    blocks.push_back(sum / static_cast<double>(block));
  }
  auto lufs = [](double z) { return z > 0.0 ? -0.691 + 10.0 * std::log10(z) : -200.0; };
  if (momentary) {
    for (double z : blocks) momentary->push_back(lufs(z));
    return 0.0;
  }
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double z : blocks) {
      if (lufs(z) > gate) {
        sum += z;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -200.0;
  return lufs(gatedMean(lufs(absolute) - 10.0));
}

// The K-weighted loudness (LUFS) of each 400 ms block of the window, blocks 100 ms apart.
inline std::vector<double> Momentary(const std::vector<std::vector<float>>& channels, int rate, Window w) {
  std::vector<double> blocks;
  Integrated(channels, rate, w, &blocks);
  return blocks;
}

}  // namespace Loudness
