#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One recorded run: what it started from and what the player did, frame by frame.
// The game is deterministic for the same start and the same inputs, so this is the
// whole run; the poses and the result are kept beside it for the ghost and for
// checking that a playback still shows the same run.

// A press or release of a race control, in the order the player made them.
struct ReplayTransition {
  std::uint8_t control = 0;  // index into Replay::controls
  bool pressed = false;
  bool operator==(const ReplayTransition&) const = default;
};

// `count` frames of the same length; the transitions come just before the first of
// them (the later ones of the run had no input).
struct ReplayFrameRun {
  std::uint32_t count = 1;
  float seconds = 0.0f;  // the frame's unscaled length, as the loop ran it
  std::vector<ReplayTransition> transitions;
  bool operator==(const ReplayFrameRun&) const = default;
};

// The car's body at one moment: world units and degrees.
struct ReplayPose {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  bool operator==(const ReplayPose&) const = default;
};

// The upgrade values of the car that ran, in the garage's order.
struct ReplayUpgrades {
  int speed = 0;
  float suspension = 0.0f;
  float tire = 0.0f;
  float boost = 0.0f;
  int tank = 0;
  int recovery = 0;
  int defence = 0;
  int weapon = 0;
  bool operator==(const ReplayUpgrades&) const = default;
};

// Class-wide race state that a run does not reset but inherits from the one
// before (a combo still counting down, a voice line's pause, ammunition).
struct ReplayCarried {
  int comboKills = 0;         // Ragdoll::countSucKill
  float comboSeconds = 0.0f;  // Ragdoll::timeKill
  float voiceChange = 0.0f;   // Ragdoll::changeVoice
  bool dirty = false;         // Ragdoll::isDirty
  bool voiceResting = false;  // Ragdoll::isLimitShit
  bool pieceBlast = false;    // BoxPiece::isExplode
  int ammunition = 0;         // Weapon::patronCount
  float startSpeed = 0.0f;    // CarController::startSpeed
  bool grounded = false;      // CarController::grounded
  bool operator==(const ReplayCarried&) const = default;
};

// How the run ended, and a digest of everything it showed on the way.
struct ReplayOutcome {
  bool hasResult = false;  // false: the run was left before its result
  std::string title;       // the result window's title, in the player's language
  float startX = 0.0f;
  float endX = 0.0f;
  bool finished = false;   // the car reached the stage end
  float racingTime = 0.0f;
  int kills = 0;
  int objects = 0;
  std::uint32_t eventCount = 0;
  std::uint64_t eventDigest = 0;  // see ReplayEventDigest
  bool operator==(const ReplayOutcome&) const = default;
};

struct Replay {
  std::string gameVersion;
  int map = 1;    // one-based, 1..6
  int stage = 1;  // one-based, 1..3
  int car = 0;    // 0..RecordSizes::kCars-1
  ReplayUpgrades upgrades;
  std::string stageRecord;  // the stored unlocked-stage record the run started with
  // The stored sound and music volumes the race's settings read; -1 when absent.
  float storedSound = -1.0f;
  float storedMusic = -1.0f;
  int language = 0;
  // The state that carries over from before the run.
  std::uint64_t seed = 1;
  std::uint64_t randomDraws = 0;
  double stepAccumulator = 0.0;
  float timeScale = 1.0f;
  float strength = 100.0f;
  ReplayCarried carried;
  double startGameTime = 0.0;  // the game's clock when the run's scene was built

  std::vector<std::string> controls;  // object names of the pressed buttons
  std::vector<ReplayFrameRun> frames;
  float poseInterval = 0.1f;          // game seconds between two poses
  std::vector<ReplayPose> poses;      // pose i at i * poseInterval after the start
  ReplayOutcome outcome;

  bool operator==(const Replay&) const = default;

  std::uint64_t FrameCount() const;
  // Game seconds the recorded frames cover at a time scale of 1.
  double Seconds() const;
  // The body's pose that many game seconds into the run, between the two nearest
  // recorded ones; the last one after the end. Needs at least one pose.
  ReplayPose PoseAt(double seconds) const;
};

// A better run of the same stage: reaching the end beats not reaching it; of two
// that reached it the quicker; of two that did not the longer drive.
bool IsBetterRun(const Replay& candidate, const Replay& incumbent);
