#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "replay/Replay.h"

// The replay file: a small binary file, little-endian. A magic line, the format
// number and the game's version come first, so a file of another version is
// recognised as such; then the start state, the control names, the frames (runs
// of equal frames, varint counts), the poses (centimetres and tenths of a degree,
// each the difference to the one before) and the outcome.
//
// A replay file is outside input (a friend sends it, a disk damages it): Read
// checks every count, size and value against the bounds below and reports the
// first thing wrong; it never trusts a length before it has the bytes.
namespace ReplayFile {

inline constexpr std::size_t kMaxFileBytes = 4u << 20;
inline constexpr std::size_t kMaxControls = 32;
inline constexpr std::size_t kMaxTransitionsPerRun = 64;
inline constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60;  // an hour at 60 frames a second
inline constexpr std::size_t kMaxPoses = 100000;
inline constexpr std::uint64_t kMaxRandomDraws = 100000000;
inline constexpr float kLongestFrameSeconds = 0.25f;
// Where the car may be at all: far beyond any road.
inline constexpr float kFarthestMetres = 1.0e6f;
// How far the car may have turned in all, either way.
inline constexpr float kWidestTurnDegrees = 1.0e7f;
inline constexpr const char* kExtension = ".sdreplay";

std::string Write(const Replay& replay);

struct ReadResult {
  std::optional<Replay> replay;
  std::string error;  // set when replay is empty: what is wrong, for the player
};
ReadResult Read(std::string_view bytes);

// Empty when the replay can be played by a game of `version`; else why not.
std::string VersionProblem(const Replay& replay, std::string_view version);

// Reads a file of at most kMaxFileBytes. The error names the file.
ReadResult Load(const std::filesystem::path& path);
// Writes beside the target and renames, so a crash leaves the old file or the new
// one, never half of one. False (and an error line to the log) on failure.
bool Save(const std::filesystem::path& path, const Replay& replay);

// Rounds the pose to what the file keeps, so a recorded replay equals the one read back.
ReplayPose Quantized(ReplayPose pose);

}  // namespace ReplayFile
