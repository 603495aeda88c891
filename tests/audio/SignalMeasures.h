#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

// Measurements of mono signals in [-1, 1] for the audio tests.
namespace SignalMeasures {

inline std::vector<float> ToFloat(const std::vector<std::int16_t>& samples) {
  std::vector<float> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.0f;
  return out;
}

inline std::vector<float> Slice(const std::vector<float>& samples, double fromSeconds, double toSeconds, int rate) {
  const auto from = static_cast<std::size_t>(fromSeconds * rate);
  const auto to = std::min(samples.size(), static_cast<std::size_t>(toSeconds * rate));
  return from < to ? std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                        samples.begin() + static_cast<std::ptrdiff_t>(to))
                   : std::vector<float>{};
}

inline double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Frequency estimate from upward zero crossings (good for one clean tone).
inline double ZeroCrossingFrequency(const std::vector<float>& samples, int rate) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
  return samples.empty() ? 0.0 : crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

// The magnitude of one frequency in the signal (a single DFT bin, Hann-windowed).
inline double Magnitude(const std::vector<float>& samples, double frequency, int rate) {
  double re = 0.0;
  double im = 0.0;
  const double n = static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
    const double angle = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
    re += samples[i] * window * std::cos(angle);
    im -= samples[i] * window * std::sin(angle);
  }
  return std::sqrt(re * re + im * im) / n;
}

// The strongest frequency between low and high, searched in steps of `step` Hz.
inline double DominantFrequency(const std::vector<float>& samples, int rate, double low, double high, double step = 2.0) {
  double best = low;
  double bestMagnitude = -1.0;
  for (double f = low; f <= high; f += step) {
    const double m = Magnitude(samples, f, rate);
    if (m > bestMagnitude) {
      bestMagnitude = m;
      best = f;
    }
  }
  return best;
}

// The RMS of the part of the signal between low and high Hz (sum of DFT bins).
inline double BandRms(const std::vector<float>& samples, int rate, double low, double high) {
  if (samples.empty()) return 0.0;
  const double binWidth = static_cast<double>(rate) / static_cast<double>(samples.size());
  double power = 0.0;
  for (double f = std::ceil(low / binWidth) * binWidth; f <= high; f += binWidth) {
    const double m = Magnitude(samples, f, rate);
    power += m * m;
  }
  // A tone of amplitude A puts (A/4)^2 in its Hann-windowed bin and (A/8)^2 in each
  // neighbour: 3A^2/32 in all, while its mean square is A^2/2.
  return std::sqrt(power * 16.0 / 3.0);
}

}  // namespace SignalMeasures
