#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "common/Vec2.h"

// Reads the scene values of one component from its JSON description. A value that
// is absent keeps the field's default; one of the wrong type keeps it too and logs
// a warning naming the object, component and field, so broken data is visible but
// never stops a scene from loading.
// Each Read returns true when the key held a valid value (and the field took it).
class SceneFields final {
 public:
  SceneFields(const nlohmann::json& values, std::string owner) : values_(values), owner_(std::move(owner)) {}

  bool Has(const char* key) const { return values_.is_object() && values_.contains(key); }
  const nlohmann::json* Raw(const char* key) const;
  const nlohmann::json* Whole() const { return &values_; }

  bool Read(const char* key, int& field) const;
  bool Read(const char* key, float& field) const;
  bool Read(const char* key, bool& field) const;
  bool Read(const char* key, std::string& field) const;
  bool Read(const char* key, Vec2& field) const;
  bool Read(const char* key, std::vector<int>& field) const;
  bool Read(const char* key, std::vector<float>& field) const;
  bool Read(const char* key, std::vector<std::string>& field) const;

  void Warn(const char* key, const char* expected) const;
  const std::string& owner() const { return owner_; }

 private:
  const nlohmann::json& values_;
  std::string owner_;
};

// [x, y] or {"x": .., "y": ..}; nothing else.
bool ReadVec2(const nlohmann::json& value, Vec2& out);
