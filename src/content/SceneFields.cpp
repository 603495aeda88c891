/*
 * Turns JSON values into typed component fields. Each Read fetches its value through Raw, converts
 * it, and calls Warn only when the key is present but its value does not fit. The list overloads
 * share ReadArray and differ in the element converter and the wording of the warning.
 */
#include "content/SceneFields.h"

#include "common/Log.h"
#include "platform/data/DataFile.h"

const nlohmann::json* SceneFields::Raw(const char* key) const {
  // Has is also false when the whole description is not a JSON object, so at() below is never
  // reached without the key.
  if (!Has(key)) return nullptr;
  return &values_.at(key);
}

void SceneFields::Warn(const char* key, const char* expected) const {
  Log::Warning(owner_ + ": scene value \"" + key + "\" should be " + expected + "; keeping the default");
}

bool SceneFields::Read(const char* key, int& field) const {
  const nlohmann::json* value = Raw(key);
  // An absent key gives a null value, so the conversion is skipped and the result is false without
  // a warning.
  const bool read = value && DataFile::ToInt(*value, field);
  if (value && !read) Warn(key, "an integer");
  return read;
}

bool SceneFields::Read(const char* key, float& field) const {
  const nlohmann::json* value = Raw(key);
  const bool read = value && DataFile::ToFloat(*value, field);
  if (value && !read) Warn(key, "a finite number");
  return read;
}

bool SceneFields::Read(const char* key, bool& field) const {
  const nlohmann::json* value = Raw(key);
  const bool read = value && value->is_boolean();
  if (read) {
    field = value->get<bool>();
  } else if (value) {
    Warn(key, "true or false");
  }
  return read;
}

bool SceneFields::Read(const char* key, std::string& field) const {
  const nlohmann::json* value = Raw(key);
  const bool read = value && value->is_string();
  if (read) {
    field = value->get<std::string>();
  } else if (value) {
    Warn(key, "a text");
  }
  return read;
}

bool ReadVec2(const nlohmann::json& value, Vec2& out) {
  // Both numbers go into a local pair first, so [3, "a"] fails without leaving 3 in the caller's
  // vector.
  Vec2 read;
  if (value.is_array() && value.size() == 2 && DataFile::ToFloat(value[0], read.x) &&
      DataFile::ToFloat(value[1], read.y)) {
    out = read;
    return true;
  }
  // Further keys beside "x" and "y" are ignored here, while the array form must have exactly two
  // elements.
  if (value.is_object() && value.contains("x") && value.contains("y") && DataFile::ToFloat(value["x"], read.x) &&
      DataFile::ToFloat(value["y"], read.y)) {
    out = read;
    return true;
  }
  return false;
}

bool SceneFields::Read(const char* key, Vec2& field) const {
  const nlohmann::json* value = Raw(key);
  const bool read = value && ReadVec2(*value, field);
  if (value && !read) Warn(key, "a pair [x, y]");
  return read;
}

namespace {
template <class T, class Convert>
bool ReadArray(const SceneFields& fields, const char* key, std::vector<T>& field, Convert convert,
               const char* expected) {
  const nlohmann::json* value = fields.Raw(key);
  if (!value) return false;
  if (!value->is_array()) {
    fields.Warn(key, expected);
    return false;
  }
  // Lists are taken whole or not at all: elements collect in a local vector, and one bad element
  // drops it with a single warning, leaving the field as it was.
  std::vector<T> read;
  read.reserve(value->size());
  for (const auto& element : *value) {
    T converted{};
    if (!convert(element, converted)) {
      fields.Warn(key, expected);
      return false;
    }
    read.push_back(std::move(converted));
  }
  // Replaces the old contents instead of appending. An empty list is valid too: it empties the
  // field and returns true.
  field = std::move(read);
  return true;
}
}  // namespace

bool SceneFields::Read(const char* key, std::vector<int>& field) const {
  const bool read = ReadArray(*this, key, field, DataFile::ToInt, "a list of integers");
  return read;
}

bool SceneFields::Read(const char* key, std::vector<float>& field) const {
  const bool read = ReadArray(*this, key, field, DataFile::ToFloat, "a list of finite numbers");
  return read;
}

bool SceneFields::Read(const char* key, std::vector<std::string>& field) const {
  const bool read = ReadArray(
      *this, key, field,
      [](const nlohmann::json& e, std::string& out) {
        if (!e.is_string()) return false;
        out = e.get<std::string>();
        return true;
      },
      "a list of texts");
  return read;
}
