#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Scene.h"

// The state of one scene or template build. Components read their own values at
// once; references to other objects are resolved after every object of the build
// exists (AfterBuild), because scene files may name an object before describing it.
class SceneBuildContext final {
 public:
  explicit SceneBuildContext(Scene& scene) : scene_(scene) {}

  Scene& scene() const { return scene_; }

  // Runs once every object of the build exists, in the order of registration.
  void AfterBuild(std::function<void()> step) { afterBuild_.push_back(std::move(step)); }
  void RunAfterBuild();

  // An object of this build by name (inactive ones too), else of the whole scene.
  GameObject* FindObject(std::string_view name) const;
  // The one rule for names in scene data: `self`'s own object tree first, then each
  // wider tree around it, then FindObject. Every copy of a zombie template has a
  // "Head", and each zombie must find its own.
  GameObject* FindNear(const GameObject& self, std::string_view name) const;
  void NoteBuilt(GameObject& object) { built_.push_back(&object); }

 private:
  Scene& scene_;
  std::vector<GameObject*> built_;
  std::vector<std::function<void()>> afterBuild_;
};
