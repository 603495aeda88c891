#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "content/SceneBuildContext.h"
#include "content/SceneFields.h"
#include "platform/scene/GameObject.h"

// Makes a component of one type on an object from its scene values.
using ComponentFactory = std::function<void(GameObject&, const SceneFields&, SceneBuildContext&)>;

// Component types by the name scene files use ("type": "Text").
class ComponentRegistry final {
 public:
  // Holds every component type of the game (ComponentTypes.cpp registers them).
  static ComponentRegistry& Get();

  void Register(std::string typeName, ComponentFactory factory);
  const ComponentFactory* Find(std::string_view typeName) const;

 private:
  std::map<std::string, ComponentFactory, std::less<>> factories_;
};

// Registers every component type the scene files may name.
void RegisterGameComponents(ComponentRegistry& registry);
