#include "platform/audio/NoiseSource.h"

NoiseSource::NoiseSource(std::uint32_t seed) {
  // xorshift never leaves zero, and neighbouring seeds would start alike: spread
  // the seed first (one round of a 32-bit integer hash).
  std::uint32_t mixed = seed + 0x9E3779B9u;
  mixed = (mixed ^ (mixed >> 16)) * 0x85EBCA6Bu;
  mixed = (mixed ^ (mixed >> 13)) * 0xC2B2AE35u;
  mixed ^= mixed >> 16;
  state_ = mixed != 0 ? mixed : 0x6D2B79F5u;
}

float NoiseSource::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fill a float's mantissa exactly.
  return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}
