/*
 * Turns the list of playing voices into one master gain: a worst-case peak is summed over the
 * voices and compared with the ceiling. The gain drops at once and recovers gradually, so the
 * result depends on earlier updates and on the elapsed time passed in.
 */
#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/PcmClip.h"

// Decibels become a linear factor: -6 dB gives about 0.5. A negative release rate counts as 0, and
// the gain then never rises again.
PeakLimiter::PeakLimiter(float ceilingDb, float releaseDbPerSecond)
    : ceiling_(std::pow(10.0f, ceilingDb / 20.0f)), releasePerSecondDb_(std::max(0.0f, releaseDbPerSecond)) {}

float PeakLimiter::ChannelGain(float pan) {
  return 0.6f + 0.35f * std::fabs(std::sin(std::clamp(pan, -1.0f, 1.0f) * std::numbers::pi_v<float> / 2.0f));
}

float PeakLimiter::PeakBound(const std::vector<Voice>& voices, float aheadSeconds) {
  float bound = 0.0f;
  for (const Voice& voice : voices) {
    if (!voice.clip || voice.clip->blockPeaks.empty() || voice.gain <= 0.0f) continue;
    const std::vector<float>& peaks = voice.clip->blockPeaks;
    const std::size_t blocks = peaks.size();
    const auto ahead = static_cast<std::size_t>(
        std::ceil(aheadSeconds * std::max(voice.pitch, 0.01f) * static_cast<float>(voice.clip->sampleRate)));
    const std::size_t first = voice.offset / PcmClip::kPeakBlock;
    // The extra 2 covers the partly played first block and the remainder lost in the division. At
    // 22050 Hz and pitch 1, 0.08 s is about 1764 samples, so 6 + 2 = 8 blocks. The cap stops a
    // short loop from being scanned twice.
    const std::size_t count = std::min(blocks, ahead / PcmClip::kPeakBlock + 2);
    float loudest = 0.0f;
    for (std::size_t k = 0; k < count; ++k) {
      std::size_t block = first + k;
      if (block >= blocks) {
        if (!voice.loop) break;
        block %= blocks;
      }
      loudest = std::max(loudest, peaks[block]);
    }
    bound += loudest * voice.gain * ChannelGain(voice.pan);
  }
  return bound;
}

float PeakLimiter::Update(const std::vector<Voice>& voices, float seconds) {
  lastBound_ = PeakBound(voices, kAheadSeconds);
  const float target = lastBound_ > ceiling_ ? ceiling_ / lastBound_ : 1.0f;
  if (target < gain_) {
    gain_ = target;
  } else {
    // At 6 dB per second, half a second multiplies the gain by about 1.41, but never past the
    // target.
    gain_ = std::min(target, gain_ * std::pow(10.0f, releasePerSecondDb_ * std::max(0.0f, seconds) / 20.0f));
  }
  return gain_;
}
