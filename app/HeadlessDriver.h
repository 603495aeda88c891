#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "DriverValues.h"
#include "EventWriter.h"
#include "ScriptReader.h"
#include "platform/input/ControlHolds.h"
#include "platform/input/GamepadRouter.h"
#include "platform/render/ParticleField.h"
#include "platform/render/TweenClock.h"

class GameSession;
class GameObject;

// Runs the game from a script: one command a line, events as JSON lines. The
// frame time is fixed (1/60 s), so the same script and seed give the same output.
// A failed expect, a timed-out until or a bad command writes a line naming the
// script line (to stderr, and as an "error" event) and ends the run with code 1.
class HeadlessDriver final {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  HeadlessDriver(GameSession& session, std::ostream& events, std::ostream& errors, std::string scriptName);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Boots the start scene, then runs the script to its end or to `quit`.
  int Run(std::istream& script);

 private:
  struct Failure {
    std::string message;
  };
  // Each command returns a failure message, or nothing when it went well.
  using Outcome = std::optional<Failure>;

  Outcome Execute(const ScriptLine& line);
  Outcome SceneCommand(const std::vector<std::string>& words);
  Outcome WaitCommand(const std::vector<std::string>& words);
  Outcome UntilCommand(const std::vector<std::string>& words);
  Outcome ControlCommand(const std::vector<std::string>& words);
  Outcome DragCommand(const std::vector<std::string>& words);
  Outcome TypeCommand(const std::vector<std::string>& words);
  Outcome AutopilotCommand(const std::vector<std::string>& words);
  Outcome SetPrefCommand(const std::vector<std::string>& words);
  Outcome DeletePrefCommand(const std::vector<std::string>& words);
  Outcome PrintCommand(const std::vector<std::string>& words);
  Outcome ExpectCommand(const std::vector<std::string>& words);
  Outcome ScreenshotCommand(const std::vector<std::string>& words);
  Outcome PadCommand(const std::vector<std::string>& words);
  Outcome CampaignCommand(const std::vector<std::string>& words);
  // A look inside the scene for tests (HeadlessDriverSceneCommands.cpp): "print color",
  // "print field" and "spawn".
  Outcome PrintColorCommand(const std::vector<std::string>& words);
  Outcome PrintFieldCommand(const std::vector<std::string>& words);
  Outcome SpawnCommand(const std::vector<std::string>& words);

  // A condition of `until`, checked after each frame; nullopt while it does not
  // hold, a failure when it can never be checked.
  Outcome CheckCondition(const std::vector<std::string>& condition, bool& holds);

  void RunFrame();
  // Runs frames until `done` holds, at most `seconds` of frame time.
  bool RunUntil(double seconds, const std::function<bool()>& done);
  GameObject* FindControl(const std::string& name, Outcome& failure) const;

  GameSession& session_;
  EventWriter events_;
  std::ostream& errors_;
  std::string scriptName_;
  DriverValues values_;
  Autopilot autopilot_;
  // A game controller, routed as the window routes a real one.
  ControlHolds padHolds_;
  GamepadRouter gamepad_;
  // What the window would have on screen: particles and clips move on with every
  // frame, so a screenshot shows the blast, the flame or the banner of that moment.
  ParticleField particles_;
  TweenClock tweens_;
  int seenSceneLoads_ = 0;
  std::vector<std::string> eventsSinceMark_;
  bool quit_ = false;
};
