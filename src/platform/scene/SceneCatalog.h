#pragma once

#include <string>

class Scene;

// The game's scenes by build index (0 "StartScene", 1 "Menu", 2.. the maps) and
// how to fill one. The content layer provides it from the data files.
class SceneCatalog {
 public:
  virtual ~SceneCatalog() = default;
  virtual int SceneCount() const = 0;
  // The name of the scene at that build index; empty when there is none.
  virtual std::string SceneName(int buildIndex) const = 0;
  // Creates the scene's objects inside a Scene::BeginBuild/EndBuild pair. Returns
  // false (after logging why) when the scene's data cannot be read.
  virtual bool BuildScene(Scene& scene) = 0;
};
