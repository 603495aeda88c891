#include "platform/scene/Random.h"

#include <random>

namespace Random {
namespace {
std::mt19937_64& RawEngine() {
  static std::mt19937_64 engine(1);
  return engine;
}
Position& Current() {
  static Position position;
  return position;
}
// Every draw goes through here, so the count stays true.
struct CountingEngine {
  std::uint64_t operator()() {
    ++Current().draws;
    return RawEngine()();
  }
};
CountingEngine Engine() { return {}; }
}  // namespace

void Seed(std::uint64_t seed) {
  RawEngine().seed(seed);
  Current() = {seed, 0};
}

Position CurrentPosition() { return Current(); }

void Restore(const Position& position) {
  Seed(position.seed);
  RawEngine().discard(position.draws);
  Current().draws = position.draws;
}

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Rejection sampling rather than std::uniform_int_distribution, whose results
  // differ between standard libraries: a seed must mean the same game everywhere.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t draw;
  do {
    draw = Engine()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Range(float minInclusive, float maxInclusive) {
  const double unit = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740992.0);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace Random
