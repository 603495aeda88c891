#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "common/Color.h"
#include "common/LocalizedText.h"
#include "common/Vec2.h"
#include "content/SceneBuildContext.h"
#include "content/SceneFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

// The field table of a component type: every value scene data may give it, listed
// once in the VisitFields form of platform/data/Json.h, with what the value is
// (its C++ type), an allowed range and what a text names (a sprite, a sound, an
// object). The default is whatever the component holds before its data is read.
//
//   registry.Add<CameraMoving>("CameraMoving", [](CameraMoving& c, auto& v) {
//     v("target", c.target);                          // an object, by name
//     v("smoothing", c.smoothing, FieldRange{0, 100});
//   });
//
// Two visitors walk a table: SceneFieldReader (the scene loader, which also
// describes the table's rows for --check-data) and FieldPrinter (the driver's
// "print field", reading a built component as it is now).
//
// The one policy for bad values: a key the table lacks, a value of the wrong type
// or out of range, and a name that matches no object each log one warning naming
// the file, the object, the component and the key; the field keeps its default.
// The one rule for names: an object is looked for in the component's own object
// tree, then in each wider tree around it, then anywhere in the build and the
// scene (SceneBuildContext::FindNear), so each copy of a template finds its own.

enum class FieldKind {
  Int,
  Float,
  Bool,
  Text,
  Pair,
  IntList,
  FloatList,
  TextList,
  PairList,
  Colour,
  ColourList,
  TextTable,
  Object,
  ObjectList,
  Structured,
};

// What a text value names, for the cross-checks of --check-data.
enum class NameOf { Nothing, Sprite, Clip, Template };

struct FieldRange {
  double min = 0.0;
  double max = 0.0;
};

// The texts a value may be ("dynamic", "kinematic", "static").
struct FieldChoices {
  std::vector<std::string> texts;
};

struct FieldOptions {
  std::optional<FieldRange> range;
  NameOf names = NameOf::Nothing;
  std::vector<std::string> choices;

  FieldOptions() = default;
  FieldOptions(FieldRange r) : range(r) {}                           // NOLINT: one option alone reads naturally
  FieldOptions(NameOf n) : names(n) {}                               // NOLINT
  FieldOptions(FieldChoices c) : choices(std::move(c.texts)) {}      // NOLINT
};

// One row of a table.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  std::optional<FieldRange> range;
  NameOf names = NameOf::Nothing;
  std::vector<std::string> choices;
  nlohmann::json defaultValue;  // as the component held it before its data was read (null for objects)
  std::string refersTo;  // for objects: the component type the named object must have ("" any object)
};

// A value the component keeps behind a getter and a setter (a body's mass). The
// setter runs only when the data gives a valid value, or with `fallback` always.
template <class T>
struct Property {
  std::function<T()> get;
  std::function<void(T)> set;
  std::optional<T> fallback = std::nullopt;
  bool onlyIfChanged = false;
};

// Every component of type T on each named object, in the order named (a ragdoll's
// colliders: a limb may have two).
template <class T>
struct AllOn {
  std::vector<Ref<T>>& targets;
};

// A value with a shape of its own (a list of button bindings, animation clips): read
// by `read`, never printed.
struct Structured {
  std::function<void(const SceneFields&, const char* key, SceneBuildContext&)> read;
};

// The registered type name of a component class ("" when it has none); the
// registry fills it as types are added.
std::string ComponentTypeName(std::type_index type);

// Fills the fields of one component from its scene values.
class SceneFieldReader final {
 public:
  SceneFieldReader(GameObject& self, const SceneFields& fields, SceneBuildContext& context)
      : self_(self), fields_(fields), context_(context) {}

  void operator()(const char* key, int& field, FieldOptions options = {});
  void operator()(const char* key, float& field, FieldOptions options = {});
  void operator()(const char* key, bool& field, FieldOptions options = {});
  void operator()(const char* key, std::string& field, FieldOptions options = {});
  void operator()(const char* key, Vec2& field, FieldOptions options = {});
  void operator()(const char* key, std::vector<int>& field, FieldOptions options = {});
  void operator()(const char* key, std::vector<float>& field, FieldOptions options = {});
  void operator()(const char* key, std::vector<std::string>& field, FieldOptions options = {});
  void operator()(const char* key, std::vector<Vec2>& field, FieldOptions options = {});
  void operator()(const char* key, Color& field, FieldOptions options = {});
  void operator()(const char* key, LocalizedText& field, FieldOptions options = {});
  void operator()(const char* key, const Structured& field, FieldOptions options = {});
  void operator()(const char* key, Ref<GameObject>& field, FieldOptions options = {});
  void operator()(const char* key, std::vector<Ref<GameObject>>& field, FieldOptions options = {});

  template <std::size_t N>
  void operator()(const char* key, std::array<Color, N>& field, FieldOptions = {}) {
    ReadColours(key, field.data(), N);
  }

  template <class T>
  void operator()(const char* key, Property<T>& field, FieldOptions options = {}) {
    T value = field.get();
    const T before = value;
    bool given = false;
    if (field.fallback) value = *field.fallback;
    (*this)(key, value, options, &given);
    if (!given && !field.fallback) return;
    if (field.onlyIfChanged && value == before) return;
    field.set(value);
  }
  template <class T>
  void operator()(const char* key, Property<T>&& field, FieldOptions options = {}) {
    (*this)(key, field, options);
  }

  template <class T>
  void operator()(const char* key, Ref<T>& field, FieldOptions = {}) {
    Note(key, FieldKind::Object, {}, &typeid(T));
    std::string name;
    fields_.Read(key, name);
    if (name.empty()) return;
    context_.AfterBuild([where = Where(key), &field, name, &context = context_, &self = self_] {
      T* component = Component<T>(where, name, context, self);
      field.Reset(component);
    });
  }

  template <class T>
  void operator()(const char* key, std::vector<Ref<T>>& field, FieldOptions = {}) {
    Note(key, FieldKind::ObjectList, {}, &typeid(T));
    std::vector<std::string> names;
    if (!fields_.Read(key, names)) return;
    context_.AfterBuild([where = Where(key), &field, names, &context = context_, &self = self_] {
      field.clear();
      for (const auto& name : names) field.emplace_back(name.empty() ? nullptr : Component<T>(where, name, context, self));
    });
  }

  template <class T, std::size_t N>
  void operator()(const char* key, std::array<Ref<T>, N>& field, FieldOptions = {}) {
    Note(key, FieldKind::ObjectList, {}, &typeid(T));
    std::vector<std::string> names;
    if (!fields_.Read(key, names)) return;
    if (names.size() > N) {
      Warn(key, "at most " + std::to_string(N) + " names");
      return;
    }
    context_.AfterBuild([where = Where(key), &field, names, &context = context_, &self = self_] {
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty()) field[i].Reset(Component<T>(where, names[i], context, self));
      }
    });
  }

  template <class T>
  void operator()(const char* key, AllOn<T> field, FieldOptions = {}) {
    Note(key, FieldKind::ObjectList, {}, &typeid(T));
    std::vector<std::string> names;
    if (!fields_.Read(key, names)) return;
    context_.AfterBuild([where = Where(key), &targets = field.targets, names, &context = context_, &self = self_] {
      targets.clear();
      for (const auto& name : names) {
        GameObject* object = Find(where, name, context, self);
        if (!object) continue;
        const std::vector<T*> components = object->GetComponents<T>();
        if (components.empty()) WarnNoComponent(where, name, typeid(T));
        for (T* component : components) targets.emplace_back(component);
      }
    });
  }

  // After the table: one warning for each key it does not have.
  void WarnUnknownKeys(const std::set<std::string, std::less<>>& alwaysKnown) const;

  // The table's rows as read (for the registry's description of the type).
  const std::vector<FieldInfo>& rows() const { return rows_; }
  void Describe(bool on) { describe_ = on; }

 private:
  // "file, object X, Type: \"key\"", the start of every line about one value.
  std::string Where(const char* key) const;
  void Note(const char* key, FieldKind kind, const FieldOptions& options = {},
            const std::type_info* refersTo = nullptr);
  void Warn(const char* key, const std::string& expected) const;
  // The value of the row just noted before the data is read.
  template <class F>
  void NoteDefault(const F& field);
  void ReadColours(const char* key, Color* colours, std::size_t count);
  template <class T>
  void ReadNumber(const char* key, T& field, const FieldOptions& options, bool* given, const char* what);

  // The value forms the Property overload reads into (given: the key held a valid value).
  void operator()(const char* key, int& field, FieldOptions options, bool* given);
  void operator()(const char* key, float& field, FieldOptions options, bool* given);
  void operator()(const char* key, bool& field, FieldOptions options, bool* given);
  void operator()(const char* key, std::string& field, FieldOptions options, bool* given);
  void operator()(const char* key, Vec2& field, FieldOptions options, bool* given);
  void operator()(const char* key, std::vector<Vec2>& field, FieldOptions options, bool* given);

  static GameObject* Find(const std::string& where, const std::string& name, const SceneBuildContext& context,
                          GameObject& self);
  static void WarnNoComponent(const std::string& where, const std::string& name, std::type_index type);
  template <class T>
  static T* Component(const std::string& where, const std::string& name, const SceneBuildContext& context,
                      GameObject& self) {
    GameObject* object = Find(where, name, context, self);
    if (!object) return nullptr;
    T* component = object->GetComponent<T>();
    if (!component) WarnNoComponent(where, name, typeid(T));
    return component;
  }

  GameObject& self_;
  const SceneFields& fields_;
  SceneBuildContext& context_;
  std::vector<std::string_view> visited_;  // the table's keys (literals), in order
  std::vector<FieldInfo> rows_;
  bool describe_ = false;
};

// Reads one field of a built component as it is now ("print field").
class FieldPrinter final {
 public:
  explicit FieldPrinter(std::string_view wanted) : wanted_(wanted) {}

  template <class F>
  void operator()(const char* key, F&& field, FieldOptions = {}) {
    if (found_ || wanted_ != key) return;
    found_ = true;
    if constexpr (std::is_same_v<std::decay_t<F>, Structured>) {
      printable_ = false;
    } else {
      value_ = Print(field);
    }
  }

  bool found() const { return found_; }
  // False for a structured value, which has no one printed form.
  bool printable() const { return printable_; }
  const nlohmann::json& value() const { return value_; }

  static nlohmann::json Print(int v) { return v; }
  static nlohmann::json Print(float v);
  static nlohmann::json Print(bool v) { return v; }
  static nlohmann::json Print(const std::string& v) { return v; }
  static nlohmann::json Print(const Vec2& v) { return nlohmann::json::array({Print(v.x), Print(v.y)}); }
  static nlohmann::json Print(const Color& v);
  static nlohmann::json Print(const LocalizedText& v);
  template <class T>
  static nlohmann::json Print(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return v->name;
    } else {
      return v->gameObject().name;
    }
  }
  template <class T>
  static nlohmann::json Print(const AllOn<T>& v) {
    return Print(v.targets);
  }
  template <class T>
  static nlohmann::json Print(const Property<T>& v) {
    return Print(v.get());
  }
  template <class T>
  static nlohmann::json Print(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(Print(e));
    return out;
  }
  template <class T, std::size_t N>
  static nlohmann::json Print(const std::array<T, N>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(Print(e));
    return out;
  }

 private:
  std::string_view wanted_;
  bool found_ = false;
  bool printable_ = true;
  nlohmann::json value_;
};
