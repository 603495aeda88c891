/*
 * Filters one sample per call, with two stored states carrying the signal's past, so samples must
 * arrive in order and each stream needs its own instance. Low and band outputs are solved
 * together, and the type picks the result.
 */
#include "platform/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

StateVariableFilter::StateVariableFilter(ClipDescription::FilterType type, float sampleRate)
    : type_(type), sampleRate_(sampleRate) {}

float StateVariableFilter::Process(float input, float cutoff, float q) {
  if (type_ == ClipDescription::FilterType::None) return input;
  // The tangent grows without limit towards half the sample rate, so the cutoff stops just below:
  // 10804.5 Hz at 22050 Hz.
  const float limited = std::clamp(cutoff, 10.0f, sampleRate_ * 0.49f);
  const float g = std::tan(std::numbers::pi_v<float> * limited / sampleRate_);
  const float k = 1.0f / std::max(q, 0.1f);
  const float a1 = 1.0f / (1.0f + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = input - state2_;
  const float band = a1 * state1_ + a2 * v3;
  const float low = state2_ + a2 * state1_ + a3 * v3;
  // The trapezoidal step: twice the new output minus the old state. Both outputs must be computed
  // before either state changes.
  state1_ = 2.0f * band - state1_;
  state2_ = 2.0f * low - state2_;
  switch (type_) {
    case ClipDescription::FilterType::LowPass:
      return low;
    case ClipDescription::FilterType::HighPass:
      return input - k * band - low;
    case ClipDescription::FilterType::BandPass:
      return k * band;  // unit gain at the centre, whatever the resonance
    case ClipDescription::FilterType::None:
      break;
  }
  return input;
}
