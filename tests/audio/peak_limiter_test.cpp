/*
 * Tests the limiter on made-up clips whose samples are silent and whose stored block peaks carry
 * the loudness. PeakBound estimates the loudest output the voices can reach shortly ahead, and
 * Update turns such an estimate into a gain that drops at once and recovers slowly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/PcmClip.h"
#include "platform/audio/PeakLimiter.h"

namespace {

// A clip whose blocks peak at the given levels.
PcmClip ClipOfPeaks(std::vector<float> peaks) {
  PcmClip clip;
  clip.sampleRate = 48000;
  // Must come before the move below, which leaves peaks without a size to rely on.
  clip.samples.assign(peaks.size() * PcmClip::kPeakBlock, 0);
  clip.blockPeaks = std::move(peaks);
  return clip;
}

float Db(float db) { return std::pow(10.0f, db / 20.0f); }

TEST(PeakLimiter, BoundsTheMixByTheLoudestSamplesAheadOfEveryVoice) {
  // 64 quiet blocks, then a burst: the look-ahead (80 ms, 15 blocks) sees it coming.
  std::vector<float> peaks(64, 0.1f);
  // The burst is block 64, the last of the clip.
  peaks.push_back(0.9f);
  const PcmClip burst = ClipOfPeaks(peaks);
  const PcmClip hum = ClipOfPeaks(std::vector<float>(8, 0.5f));
  struct Case {
    const char* what;
    std::vector<PeakLimiter::Voice> voices;
    float bound;
  };
  // The centre counts with a factor of 0.6 and the far side with 0.95. From block 55 the
  // look-ahead covers block 64; from block 0 it ends long before. Two hums at gains 0.5 and 1 give
  // 0.5 * 1.5 * 0.6 = 0.45.
  const Case cases[] = {
      {"far from the burst", {{&burst, 0, 1.0f, 1.0f, 0.0f, false}}, 0.1f * 0.6f},
      {"the burst ahead", {{&burst, 55 * PcmClip::kPeakBlock, 1.0f, 1.0f, 0.0f, false}}, 0.9f * 0.6f},
      {"a loop wraps to its start", {{&burst, 64 * PcmClip::kPeakBlock, 1.0f, 1.0f, 0.0f, true}}, 0.9f * 0.6f},
      {"two voices add up", {{&hum, 0, 1.0f, 0.5f, 0.0f, true}, {&hum, 0, 1.0f, 1.0f, 0.0f, true}}, 0.5f * 1.5f * 0.6f},
      {"a voice at the side is louder in its channel", {{&hum, 0, 1.0f, 1.0f, 1.0f, true}}, 0.5f * 0.95f},
      {"silent voices count for nothing", {{&hum, 0, 1.0f, 0.0f, 0.0f, true}}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(PeakLimiter::PeakBound(c.voices, PeakLimiter::kAheadSeconds), c.bound, 1e-5f) << c.what;
}

TEST(PeakLimiter, CutsAtOnceAboveTheCeilingAndGivesTheLevelBackSlowly) {
  const PcmClip loud = ClipOfPeaks(std::vector<float>(8, 1.0f));
  // A ceiling of -1 dB, about 0.891, and a recovery of 12 dB a second.
  PeakLimiter limiter(-1.0f, 12.0f);
  const std::vector<PeakLimiter::Voice> under = {{&loud, 0, 1.0f, 1.0f, 0.0f, true}};  // 0.6 at the centre
  EXPECT_EQ(limiter.Update(under, 1.0f / 60.0f), 1.0f) << "under the ceiling nothing changes";
  const std::vector<PeakLimiter::Voice> over = {
      {&loud, 0, 1.0f, 1.0f, 0.0f, true}, {&loud, 0, 1.0f, 1.0f, 0.0f, true}, {&loud, 0, 1.0f, 1.0f, 0.0f, true}};
  // Three full voices reach 3 * 0.6 = 1.8, so the gain falls to about 0.495 within this one
  // update.
  const float limited = limiter.Update(over, 1.0f / 60.0f);
  EXPECT_NEAR(limited * 3.0f * 0.6f, Db(-1.0f), 1e-5f) << "the bound lands on the ceiling";
  // Back under: 12 dB a second, so half a second gives back at most 6 dB.
  float gain = limited;
  for (int frame = 0; frame < 30; ++frame) gain = limiter.Update(under, 1.0f / 60.0f);
  // 30 frames are half a second: 0.495 times 1.995 is about 0.988, still short of 1.
  EXPECT_NEAR(gain, limited * Db(6.0f), 1e-3f);
  // Two more seconds could give back 24 dB, far more than is missing, so this checks the stop at
  // 1.
  for (int frame = 0; frame < 120; ++frame) gain = limiter.Update(under, 1.0f / 60.0f);
  EXPECT_EQ(gain, 1.0f) << "and never above 1";
}

}  // namespace
