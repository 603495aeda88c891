#pragma once

#include <cstdint>
#include <cstring>

// A float's bit pattern, for telling whether a value changed at all (a NaN equals
// itself here, -0 differs from 0). std::bit_cast says the same, but the browser
// build's standard library (libc++ 13) does not have it.
inline std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
