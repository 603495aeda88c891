#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"

class GameObject;
class SceneFields;

// Remembers, for every component built from scene data, the fields its scene values
// went into, so that a test can read them back by the names the scene files use
// ("SceneCamera", "CameraMoving", "smoothing"). A field that lives in the component
// is read as it is now; a value the factory only passed through a local (a
// collider's size, a reference's object name) is read as the scene gave it.
//
// Off until switched on (the headless driver does): a game in a window builds its
// scenes without the bookkeeping.
//
// Main thread only, like the scene builds that fill it.
class FieldDirectory final {
 public:
  static void SetEnabled(bool enabled);

  // Open while one component's factory runs: the fields noted meanwhile are its own.
  class Recording final {
   public:
    // `callerFrame`: the address of a local of the function that runs the factory;
    // whatever the factory reads into lies below it on the stack.
    // Only reads through `fields` (the component's own values, not a nested
    // description such as an animation clip's) are noted.
    Recording(GameObject& object, std::string type, const SceneFields& fields, const void* callerFrame);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

   private:
    std::size_t componentsBefore_;
    void* previous_;  // a recording this one interrupts (a factory that builds objects)
    bool active_ = true;
  };

  // Called by SceneFields after each read of a key into `field`.
  template <class T>
  static void Note(const SceneFields& from, const char* key, const T& field) {
    if (!Recording_(from)) return;
    const T* where = &field;
    NoteField(key, where, [where] { return ToJson(*where); }, ToJson(field));
  }

  // The field's value, or nullopt with `why` filled (no such object, component or field).
  static std::optional<nlohmann::json> Read(const GameObject& object, std::string_view type, std::string_view field,
                                            std::string& why);

  static nlohmann::json ToJson(int v) { return v; }
  static nlohmann::json ToJson(float v);
  static nlohmann::json ToJson(bool v) { return v; }
  static nlohmann::json ToJson(const std::string& v) { return v; }
  static nlohmann::json ToJson(const Vec2& v) { return nlohmann::json::array({ToJson(v.x), ToJson(v.y)}); }
  template <class T>
  static nlohmann::json ToJson(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(ToJson(e));
    return out;
  }

 private:
  static bool Recording_(const SceneFields& from);
  static void NoteField(const char* key, const void* where, std::function<nlohmann::json()> live,
                        nlohmann::json snapshot);
};
