#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/GameEvents.h"

// Sums up what a run showed: every event the run itself causes (kills, breaks,
// blasts, shots, notices, the result...) with the frame it came in and each field
// to the bit. Events that depend on the player's store rather than on the run
// (achievements, the rating, the menu's) are left out, so a friend's game with
// another store sums the same run to the same digest.
class ReplayEventDigest final {
 public:
  static bool Counts(const std::string& kind);

  void Add(std::uint64_t frame, const std::string& kind, const GameEvents::Fields& fields);
  std::uint32_t count() const { return count_; }
  std::uint64_t value() const { return hash_; }

 private:
  void Mix(const void* data, std::size_t size);
  std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a's offset basis
  std::uint32_t count_ = 0;
};
