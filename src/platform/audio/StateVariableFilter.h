#pragma once

#include "platform/audio/ClipDescription.h"

// A resonant two-pole filter (the trapezoidal state-variable form): stable at any
// cutoff below half the sample rate, even while the cutoff sweeps every sample.
class StateVariableFilter final {
 public:
  StateVariableFilter(ClipDescription::FilterType type, float sampleRate);

  // One sample through the filter at this cutoff (Hz) and resonance.
  float Process(float input, float cutoff, float q);

 private:
  ClipDescription::FilterType type_;
  float sampleRate_;
  float state1_ = 0.0f;
  float state2_ = 0.0f;
};
