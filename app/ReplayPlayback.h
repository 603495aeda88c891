#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/GameEvents.h"
#include "replay/Replay.h"
#include "replay/ReplayEventDigest.h"

class GameSession;

// Plays a recorded run in a session of its own: the store is made to hold what the
// run started from, the state that carried over (random source, physics step,
// time scale, the car's strength, the language) is put back as the run's scene is
// built, and each recorded frame is run with the presses the player made before it.
// The run's events are summed as the recording summed them, so the end can tell
// whether this game still makes the same run.
//
// The session should have a store of its own (GameOptions::memoryStore): the
// playback writes the run's start into it.
class ReplayPlayback final {
 public:
  using EventSink = std::function<void(const std::string& kind, const GameEvents::Fields& fields)>;

  ReplayPlayback(GameSession& session, Replay replay, EventSink sink = {});
  ~ReplayPlayback();
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  // From the start of the run (also a restart).
  void Start();
  // Runs the next recorded frame; false when there is none left.
  bool Step();
  bool Done() const;
  // The unscaled length of the frame Step runs next (0 when done).
  float NextFrameSeconds() const { return Done() ? 0.0f : replay_.frames[run_].seconds; }

  const Replay& replay() const { return replay_; }
  std::uint64_t frame() const { return frame_; }
  // Game seconds into the run.
  double seconds() const { return seconds_; }
  // The recorded run's clock at this point of the playback (the "t" its events had).
  double RecordedClock() const;

  // Empty when the playback made the run the recording made; else what differs.
  std::string Difference() const;

 private:
  void ApplyStartState();
  void Press(const ReplayTransition& transition);
  void OnEvent(const std::string& kind, const GameEvents::Fields& fields);

  GameSession& session_;
  Replay replay_;
  EventSink sink_;
  bool armed_ = false;
  std::size_t run_ = 0;
  std::uint32_t inRun_ = 0;
  std::uint64_t frame_ = 0;
  double seconds_ = 0.0;
  double startClock_ = 0.0;
  ReplayEventDigest digest_;
  ReplayOutcome seen_;
  std::string missingControl_;
};
