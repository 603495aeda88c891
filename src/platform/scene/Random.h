#pragma once

#include <cstdint>

// The game's one source of chance. Seeded once at start-up (the driver's --seed),
// so the same seed gives the same game.
namespace Random {

void Seed(std::uint64_t seed);

// Where the source stands: the last seed and how many raw draws followed it. A
// replay stores it at the start of a run and puts the source back there.
struct Position {
  std::uint64_t seed = 1;
  std::uint64_t draws = 0;
};
Position CurrentPosition();
void Restore(const Position& position);
// A uniform integer with minInclusive <= n < maxExclusive; minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// A uniform float with minInclusive <= x <= maxInclusive.
float Range(float minInclusive, float maxInclusive);

}  // namespace Random
