#pragma once

#include <cstdint>

// White noise from a seed (xorshift32): the same seed gives the same samples on
// every run and every machine, so rendered clips never change between starts.
class NoiseSource final {
 public:
  explicit NoiseSource(std::uint32_t seed);

  // The next sample, uniform in [-1, 1).
  float Next();

 private:
  std::uint32_t state_;
};
