/*
 * Registers the camera readers and the "active." prefix. Both work on the active scene at the
 * moment of the read, so nothing is held between scenes. Camera numbers are passed on as they are,
 * without the EventWriter::Tidy step that car.x and car.y go through.
 */
#include "DriverValuesRaceScreen.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void AddRaceScreenDriverValues(DriverValues& values) {
  auto camera = [](std::string& why) -> const Camera* {
    const Camera* found = Camera::Main(SceneManager::GetActiveScene());
    if (!found) why = "there is no camera in scene " + SceneManager::ActiveSceneName();
    return found;
  };
  values.Add("camera.x", [camera](std::string& why) -> std::optional<double> {
    const Camera* found = camera(why);
    if (!found) return std::nullopt;
    return found->transform().position().x;
  });
  values.Add("camera.y", [camera](std::string& why) -> std::optional<double> {
    const Camera* found = camera(why);
    if (!found) return std::nullopt;
    return found->transform().position().y;
  });
  values.Add("camera.size", [camera](std::string& why) -> std::optional<double> {
    const Camera* found = camera(why);
    if (!found) return std::nullopt;
    return found->orthographicSize;
  });
  // A prefix is used because object names are known only when a script asks: "active.Gas" arrives
  // here as "Gas".
  values.AddPrefix("active.", [](std::string_view name, std::string& why) -> std::optional<double> {
    const Scene& scene = SceneManager::GetActiveScene();
    // The search has to include inactive objects. Otherwise a hidden object would be reported as
    // missing instead of giving 0.
    const GameObject* object = scene.FindIncludingInactive(std::string(name));
    if (!object) {
      why = "no object named " + std::string(name) + " in scene " + scene.name();
      return std::nullopt;
    }
    // An object marked destroyed but still found in the scene counts as hidden.
    return object->activeInHierarchy() && !object->IsDestroyed() ? 1.0 : 0.0;
  });
}
