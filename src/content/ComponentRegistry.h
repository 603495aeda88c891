#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "content/FieldTable.h"
#include "content/SceneBuildContext.h"
#include "content/SceneFields.h"
#include "platform/scene/GameObject.h"

// Makes a component of one type on an object from its scene values.
using ComponentFactory = std::function<void(GameObject&, const SceneFields&, SceneBuildContext&)>;

// Component types by the name scene files use ("type": "Text"), each with its
// field table (FieldTable.h).
class ComponentRegistry final {
 public:
  // Holds every component type of the game (ComponentTypes.cpp registers them).
  static ComponentRegistry& Get();

  // What a component description may hold besides the table's keys.
  static const std::set<std::string, std::less<>>& CommonKeys();

  // A type with its field table. `visit(T&, auto& visitor)` lists the fields;
  // `finish(T&, const SceneFields&, SceneBuildContext&)`, when given, runs after
  // them for what a table cannot say (a hook into another component).
  template <class T, class Visit, class Finish = std::nullptr_t>
  void Add(std::string typeName, Visit visit, Finish finish = nullptr) {
    Type& type = types_[typeName];
    type.cls = typeid(T);
    typeNames_[std::type_index(typeid(T))] = typeName;
    type.build = [visit, finish, &type](GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
      T& component = object.AddComponent<T>();
      SceneFieldReader reader(object, fields, context);
      const bool describe = !type.described;
      reader.Describe(describe);
      visit(component, reader);
      if constexpr (!std::is_same_v<Finish, std::nullptr_t>) {
        finish(component, fields, context);
      } else {
        (void)finish;  // clang counts a capture only a discarded branch uses as unused
      }
      reader.WarnUnknownKeys(CommonKeys());
      if (describe) {
        type.rows = reader.rows();
        type.described = true;
      }
    };
    type.print = [visit](GameObject& object, std::string_view field, Missing& missing) -> std::optional<nlohmann::json> {
      T* component = object.GetComponent<T>();
      missing = Missing::Component;
      if (!component) return std::nullopt;
      FieldPrinter printer(field);
      visit(*component, printer);
      missing = printer.found() ? Missing::PrintedForm : Missing::Field;
      if (!printer.found() || !printer.printable()) return std::nullopt;
      return printer.value();
    };
    type.tabled = true;
  }

  const ComponentFactory* Find(std::string_view typeName) const;

  // A field of the component `typeName` on `object` as it is now; nullopt with `why`
  // (no such component, no such field, a value with no one printed form).
  std::optional<nlohmann::json> PrintField(GameObject& object, std::string_view typeName, std::string_view field,
                                           std::string& why) const;
  // The rows of a type's table as seen at its first build; empty before that.
  const std::vector<FieldInfo>* Rows(std::string_view typeName) const;
  bool HasTable(std::string_view typeName) const;

  std::string NameOf(std::type_index cls) const;

 private:
  enum class Missing { Component, Field, PrintedForm };
  struct Type {
    ComponentFactory build;
    std::function<std::optional<nlohmann::json>(GameObject&, std::string_view, Missing&)> print;
    std::type_index cls = typeid(void);
    std::vector<FieldInfo> rows;
    bool described = false;
    bool tabled = false;
  };
  // Filled in place: a factory keeps a pointer to its entry (a std::map keeps it still).
  std::map<std::string, Type, std::less<>> types_;
  std::map<std::type_index, std::string> typeNames_;
};

// Registers every component type the scene files may name.
void RegisterGameComponents(ComponentRegistry& registry);
