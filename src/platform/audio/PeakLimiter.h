#pragma once

#include <cstddef>
#include <vector>

struct PcmClip;

// The master limiter. OpenAL mixes on its own thread, so the game cannot touch the
// mixed samples; it knows instead every clip's samples, where each voice is in its
// clip and at what gain it plays. From that it bounds the loudest sample the mix
// can reach in the next moments (the sum of the voices' loudest samples ahead,
// which no mix can exceed) and lowers the master gain before that bound would
// pass the ceiling; it gives the level back slowly. With the levels of the data
// the bound stays under the ceiling most of the time and the limiter rarely acts.
class PeakLimiter final {
 public:
  // One playing voice, as the device sees it.
  struct Voice {
    const PcmClip* clip = nullptr;
    std::size_t offset = 0;  // the sample it plays now
    float pitch = 1.0f;
    float gain = 0.0f;  // everything but the master
    float pan = 0.0f;   // -1 left .. 1 right
    bool loop = false;
  };

  PeakLimiter(float ceilingDb, float releaseDbPerSecond);

  // The gain of the louder output channel for a mono voice at a pan, as OpenAL
  // Soft's stereo panning gives it (measured: 0.6 in the middle, 0.95 at a side).
  static float ChannelGain(float pan);
  // The bound on the mix's peak over the next `aheadSeconds`, before the master.
  static float PeakBound(const std::vector<Voice>& voices, float aheadSeconds);

  // Takes this update's voices and the seconds since the last one; returns the
  // limiter's gain (0..1) for the master.
  float Update(const std::vector<Voice>& voices, float seconds);
  float gain() const { return gain_; }
  float lastBound() const { return lastBound_; }

  // How far ahead the bound looks: one frame, OpenAL's mixing period and its
  // gain ramp, with room to spare.
  static constexpr float kAheadSeconds = 0.08f;

 private:
  float ceiling_;
  float releasePerSecondDb_;
  float gain_ = 1.0f;
  float lastBound_ = 0.0f;
};
