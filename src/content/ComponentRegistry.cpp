#include "content/ComponentRegistry.h"

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry = [] {
    ComponentRegistry made;
    RegisterGameComponents(made);
    return made;
  }();
  return registry;
}

void ComponentRegistry::Register(std::string typeName, ComponentFactory factory) {
  factories_[std::move(typeName)] = std::move(factory);
}

const ComponentFactory* ComponentRegistry::Find(std::string_view typeName) const {
  auto found = factories_.find(typeName);
  return found == factories_.end() ? nullptr : &found->second;
}
