/*
 * Answers the lookups behind component building: from a scene file's type name to its factory and
 * field table, and from a C++ class back to its type name. Add in the header fills both maps, and
 * a factory adds its type's rows when it first runs.
 */
#include "content/ComponentRegistry.h"

#include "platform/scene/Component.h"

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry = [] {
    ComponentRegistry made;
    // Registration must not call Get, whose static is still being made here. Returning the
    // registry at most moves the map, which keeps its entries in place; a copy would leave the
    // factories referring to the old entries.
    RegisterGameComponents(made);
    return made;
  }();
  return registry;
}

const std::set<std::string, std::less<>>& ComponentRegistry::CommonKeys() {
  // "enabled": false starts any component switched off (the loader reads it).
  static const std::set<std::string, std::less<>> keys = {"type", "enabled"};
  return keys;
}

const ComponentFactory* ComponentRegistry::Find(std::string_view typeName) const {
  auto found = types_.find(typeName);
  return found == types_.end() ? nullptr : &found->second.build;
}

bool ComponentRegistry::HasTable(std::string_view typeName) const {
  auto found = types_.find(typeName);
  return found != types_.end() && found->second.tabled;
}

// Null until the type's first build, because the rows are collected while a component is being
// built.
const std::vector<FieldInfo>* ComponentRegistry::Rows(std::string_view typeName) const {
  auto found = types_.find(typeName);
  if (found == types_.end() || !found->second.described) return nullptr;
  return &found->second.rows;
}

std::optional<nlohmann::json> ComponentRegistry::PrintField(GameObject& object, std::string_view typeName,
                                                            std::string_view field, std::string& why) const {
  auto type = types_.find(typeName);
  if (type == types_.end() || !type->second.tabled) {
    why = "no component type " + std::string(typeName) + " with a field table";
    return std::nullopt;
  }
  // print updates this as it goes, so after a failure it tells which step stopped it.
  Missing missing = Missing::Component;
  auto value = type->second.print(object, field, missing);
  if (value) return value;
  switch (missing) {
    case Missing::Component:
      why = object.name + " has no " + std::string(typeName);
      break;
    case Missing::Field:
      why = std::string(typeName) + " has no scene value " + std::string(field);
      break;
    case Missing::PrintedForm:
      why = std::string(typeName) + "." + std::string(field) + " is a structured value with no one printed form";
      break;
  }
  return std::nullopt;
}

std::string ComponentRegistry::NameOf(std::type_index cls) const {
  auto found = typeNames_.find(cls);
  return found == typeNames_.end() ? std::string() : found->second;
}

std::string ComponentTypeName(std::type_index type) { return ComponentRegistry::Get().NameOf(type); }
