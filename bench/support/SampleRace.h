#pragma once

#include <chrono>
#include <filesystem>

#include "GameSession.h"
#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/physics/PhysicsWorld.h"

// A fresh race on the first map, started and ready to be stepped, with its own
// store in a temporary folder. The benchmarks build one per iteration (untimed)
// and time whole physics steps with Steps(), one step per frame.
class SampleRace final {
 public:
  explicit SampleRace(const std::filesystem::path& directory) : session_(Options(directory)) {
    FrameLoop::Get().LoadScene("Map1");
    for (int i = 0; i < 3; ++i) session_.RunFrame(Time::FixedDeltaTime());
  }

  Scene& scene() { return SceneManager::GetActiveScene(); }
  void Frame() { session_.RunFrame(Time::FixedDeltaTime()); }

  // Runs `steps` frames of one physics step each; adds their wall time and the time
  // Box2D's own solver reported for them.
  void Steps(int steps, double& totalSeconds, double& solverMilliseconds) {
    PhysicsWorld* world = PhysicsWorld::Find(scene());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
      Frame();
      if (world) solverMilliseconds += world->lastSolverMilliseconds();
    }
    totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  static GameOptions Options(const std::filesystem::path& directory) {
    Log::SetEchoToStderr(false);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    GameOptions options;
    options.storePath = directory / "prefs.sqlite";
    options.language = "en";
    return options;
  }

  GameSession session_;
};
