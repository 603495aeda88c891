/*
 * Registers the ghost's readers, which search the active scene for a Ghost on every read.
 * Position, angle and seconds fail with a reason when there is none, while ghost.active answers 0.
 */
#include "DriverValuesReplay.h"

#include "DriverValues.h"

#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "replay/Ghost.h"

namespace {

// Fills `why` only when it returns null, so callers can return nullopt straight away without
// adding a message.
Ghost* FindGhost(std::string& why) {
  Ghost* ghost = SceneManager::GetActiveScene().FindObjectOfType<Ghost>();
  if (!ghost) why = "there is no ghost in scene " + SceneManager::ActiveSceneName();
  return ghost;
}

}  // namespace

void AddReplayValues(DriverValues& values) {
  // Does not use FindGhost, because absence is a valid answer here: a script can check that
  // ghost.active is 0.
  values.Add("ghost.active", [](std::string&) {
    return SceneManager::GetActiveScene().FindObjectOfType<Ghost>() ? 1.0 : 0.0;
  });
  values.Add("ghost.x", [](std::string& why) -> std::optional<double> {
    if (Ghost* ghost = FindGhost(why)) return ghost->transform().position().x;
    return std::nullopt;
  });
  values.Add("ghost.y", [](std::string& why) -> std::optional<double> {
    if (Ghost* ghost = FindGhost(why)) return ghost->transform().position().y;
    return std::nullopt;
  });
  values.Add("ghost.angle", [](std::string& why) -> std::optional<double> {
    if (Ghost* ghost = FindGhost(why)) return ghost->transform().rotation();
    return std::nullopt;
  });
  values.Add("ghost.seconds", [](std::string& why) -> std::optional<double> {
    if (Ghost* ghost = FindGhost(why)) return ghost->seconds;
    return std::nullopt;
  });
}
