#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replay/Replay.h"
#include "replay/ReplayEventDigest.h"
#include "replay/ReplayLibrary.h"

class Button;

// Records every run on a map: the start state when the race scene is built, then
// each frame's length and the presses and releases the player made before it,
// the car's pose every Replay::poseInterval game seconds, and the events the run
// shows. The run ends with its result (or when the scene is left without one); it
// is then kept in the library. At the start of a race on a stage with a stored
// best run it also puts that run's ghost on the road, unless the player turned
// ghosts off ("NoGhost" 1 in the store).
//
// The owner calls FrameBegins before and FrameEnded after every frame it runs
// (presses made inside a frame are the game's own, not the player's), and
// SceneChanging between the old scene's end and the new scene's build.
class ReplayRecorder final {
 public:
  // The store's ghost setting: 1 turns the ghost off.
  static constexpr const char* kNoGhostKey = "NoGhost";

  ReplayRecorder(std::filesystem::path folder, std::string version);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void SceneChanging();
  void FrameBegins(float seconds);
  void FrameEnded();

  // The file of the last run kept (empty before the first).
  const std::filesystem::path& lastKept() const { return lastKept_; }
  const ReplayLibrary& library() const { return library_; }

 private:
  struct Snapshot {
    std::uint64_t seed = 1;
    std::uint64_t draws = 0;
    double stepAccumulator = 0.0;
    float timeScale = 1.0f;
    float strength = 100.0f;
    ReplayCarried carried;
    int language = 0;
  };

  void Begin();
  void SamplePose();
  void OnButton(Button& button, bool pressed);
  void OnEvent(const std::string& kind, const GameEvents::Fields& fields);
  void End(bool withResult);
  void Keep();
  void PlaceGhost();

  ReplayLibrary library_;
  std::string version_;
  Snapshot snapshot_;
  int sceneLoadsSeen_ = -1;
  bool recording_ = false;
  bool inFrame_ = false;
  std::optional<Replay> replay_;
  std::vector<ReplayTransition> pending_;
  ReplayEventDigest digest_;
  std::uint64_t frame_ = 0;
  double seconds_ = 0.0;  // scaled game seconds of the recorded frames
  std::optional<std::pair<double, ReplayPose>> lastPose_;  // the car at the last frame's start
  bool resultSeen_ = false;
  std::optional<Replay> toKeep_;
  std::filesystem::path lastKept_;
};
