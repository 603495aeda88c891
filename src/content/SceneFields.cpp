#include "content/SceneFields.h"

#include "common/Log.h"

const nlohmann::json* SceneFields::Raw(const char* key) const {
  if (!Has(key)) return nullptr;
  return &values_.at(key);
}

void SceneFields::Warn(const char* key, const char* expected) const {
  Log::Warning(owner_ + ": scene value \"" + key + "\" should be " + expected + "; keeping the default");
}

void SceneFields::Read(const char* key, int& field) const {
  const nlohmann::json* value = Raw(key);
  if (!value) return;
  if (value->is_number_integer()) {
    field = value->get<int>();
  } else {
    Warn(key, "an integer");
  }
}

void SceneFields::Read(const char* key, float& field) const {
  const nlohmann::json* value = Raw(key);
  if (!value) return;
  if (value->is_number()) {
    field = value->get<float>();
  } else {
    Warn(key, "a number");
  }
}

void SceneFields::Read(const char* key, bool& field) const {
  const nlohmann::json* value = Raw(key);
  if (!value) return;
  if (value->is_boolean()) {
    field = value->get<bool>();
  } else {
    Warn(key, "true or false");
  }
}

void SceneFields::Read(const char* key, std::string& field) const {
  const nlohmann::json* value = Raw(key);
  if (!value) return;
  if (value->is_string()) {
    field = value->get<std::string>();
  } else {
    Warn(key, "a text");
  }
}

bool ReadVec2(const nlohmann::json& value, Vec2& out) {
  if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
  }
  if (value.is_object() && value.contains("x") && value.contains("y") && value["x"].is_number() &&
      value["y"].is_number()) {
    out = {value["x"].get<float>(), value["y"].get<float>()};
    return true;
  }
  return false;
}

void SceneFields::Read(const char* key, Vec2& field) const {
  const nlohmann::json* value = Raw(key);
  if (value && !ReadVec2(*value, field)) Warn(key, "a pair [x, y]");
}

namespace {
template <class T, class Check>
void ReadArray(const SceneFields& fields, const char* key, std::vector<T>& field, Check isElement,
               const char* expected) {
  const nlohmann::json* value = fields.Raw(key);
  if (!value) return;
  if (!value->is_array()) {
    fields.Warn(key, expected);
    return;
  }
  std::vector<T> read;
  for (const auto& element : *value) {
    if (!isElement(element)) {
      fields.Warn(key, expected);
      return;
    }
    read.push_back(element.template get<T>());
  }
  field = std::move(read);
}
}  // namespace

void SceneFields::Read(const char* key, std::vector<int>& field) const {
  ReadArray(*this, key, field, [](const nlohmann::json& e) { return e.is_number_integer(); }, "a list of integers");
}

void SceneFields::Read(const char* key, std::vector<float>& field) const {
  ReadArray(*this, key, field, [](const nlohmann::json& e) { return e.is_number(); }, "a list of numbers");
}

void SceneFields::Read(const char* key, std::vector<std::string>& field) const {
  ReadArray(*this, key, field, [](const nlohmann::json& e) { return e.is_string(); }, "a list of texts");
}
