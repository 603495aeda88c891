#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Log.h"

// Shared by the harnesses: the input as text, and a log that stays quiet (the
// lines are the expected answer to bad input, not a finding).
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void SilenceLog() { Log::SetEchoToStderr(false); }
