/*
 * Writes and reads records one named member at a time, through a JSON object that Writer and
 * Reader each hold privately. Writer collects members until Text prints them; Reader parses once
 * in its constructor and then looks members up by name. A failed read is sticky: after unsuitable
 * text or one wrong type, later reads do nothing. A missing member is no failure and leaves the
 * caller's value as it was. The Convert overloads decide which JSON types each C++ type accepts,
 * for single members and array elements alike.
 */
#include "platform/data/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/Log.h"

namespace {

// Ordered members keep declaration order; `float` as the number type makes the
// writer emit the shortest text that reads back as the same float, and makes the
// reader convert decimal text straight to float (no rounding through double).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Bad text comes back as a discarded value, not an exception, so callers have to test the result
// before using it.
Json Parse(std::string_view text) {
  return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// Parsed integers are stored as unsigned unless they carry a minus sign, so both kinds are
// handled, each compared in its own type to keep a large value from wrapping into range. A number
// such as 3.0 is stored as a float and refused.
bool Convert(const Json& json, int& out) {
  if (json.is_number_integer() && !json.is_number_unsigned()) {
    const std::int64_t value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
  }
  if (json.is_number_unsigned()) {
    const std::uint64_t value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(value);
    return true;
  }
  return false;
}

// Whole numbers are accepted too, so 2 reads as 2.0, but true and "2" are refused.
bool Convert(const Json& json, float& out) {
  if (!json.is_number()) return false;
  const float value = json.get<float>();
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

bool Convert(const Json& json, bool& out) {
  if (!json.is_boolean()) return false;
  out = json.get<bool>();
  return true;
}

bool Convert(const Json& json, std::string& out) {
  if (!json.is_string()) return false;
  out = json.get<std::string>();
  return true;
}

// JSON has no NaN or infinity, and the library would print null instead. Convert refuses null as a
// number, so one such member would make the whole record fail on reading.
float Writable(std::string_view name, float value) {
  if (std::isfinite(value)) return value;
  Log::Warning("JSON: member \"" + std::string(name) + "\" is not a finite number; written as 0");
  return 0.0f;
}

}  // namespace

struct JsonUtility::Writer::Impl {
  // Set explicitly because a default value is null: a writer that received no members prints {}.
  Json object = Json::object();
};

JsonUtility::Writer::Writer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
JsonUtility::Writer::~Writer() = default;

void JsonUtility::Writer::operator()(std::string_view name, int value) {
  // Writing a name twice replaces the value and keeps the member's first position.
  impl_->object[std::string(name)] = value;
}

void JsonUtility::Writer::operator()(std::string_view name, float value) {
  impl_->object[std::string(name)] = Writable(name, value);
}

void JsonUtility::Writer::operator()(std::string_view name, bool value) {
  impl_->object[std::string(name)] = value;
}

void JsonUtility::Writer::operator()(std::string_view name, const std::string& value) {
  impl_->object[std::string(name)] = value;
}

void JsonUtility::Writer::operator()(std::string_view name, const std::vector<int>& values) {
  // Starting from an array makes an empty vector print as [] and not as null, which ReadArray
  // would refuse.
  Json array = Json::array();
  for (int value : values) array.push_back(value);
  impl_->object[std::string(name)] = std::move(array);
}

void JsonUtility::Writer::operator()(std::string_view name, const std::vector<float>& values) {
  Json array = Json::array();
  for (float value : values) array.push_back(Writable(name, value));
  impl_->object[std::string(name)] = std::move(array);
}

void JsonUtility::Writer::operator()(std::string_view name, const std::vector<bool>& values) {
  Json array = Json::array();
  // vector<bool> hands out proxy objects for packed bits; the plain bool gives the array a real
  // boolean.
  for (bool value : values) array.push_back(value);
  impl_->object[std::string(name)] = std::move(array);
}

void JsonUtility::Writer::operator()(std::string_view name, const std::vector<std::string>& values) {
  Json array = Json::array();
  for (const std::string& value : values) array.push_back(value);
  impl_->object[std::string(name)] = std::move(array);
}

// The indent of -1 prints everything on one line, and false leaves non-ASCII characters unescaped.
// The object is not cleared, so more members can follow.
std::string JsonUtility::Writer::Text() const {
  // Replacing invalid UTF-8 instead of throwing: a bad name must not stop a save.
  return impl_->object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

struct JsonUtility::Reader::Impl {
  Json object;
};

JsonUtility::Reader::Reader(std::string_view text) : impl_(std::make_unique<Impl>()) {
  impl_->object = Parse(text);
  // Valid JSON of another kind, such as [1], fails here as well.
  ok_ = !impl_->object.is_discarded() && impl_->object.is_object();
}

JsonUtility::Reader::~Reader() = default;

template <class T>
void JsonUtility::Reader::ReadMember(std::string_view name, T& value) {
  if (!ok_) return;
  const auto member = impl_->object.find(std::string(name));
  if (member == impl_->object.end()) return;
  // Conversion goes into a temporary, so a refused member leaves the caller's default intact.
  T converted{};
  if (!Convert(*member, converted)) {
    ok_ = false;
    return;
  }
  value = std::move(converted);
}

template <class T>
void JsonUtility::Reader::ReadArray(std::string_view name, std::vector<T>& values) {
  if (!ok_) return;
  const auto member = impl_->object.find(std::string(name));
  if (member == impl_->object.end()) return;
  if (!member->is_array()) {
    ok_ = false;
    return;
  }
  // All or nothing: reading [1, "x"] as ints sets ok_ to false and does not hand over the 1.
  std::vector<T> converted;
  converted.reserve(member->size());
  for (const Json& element : *member) {
    T value{};
    if (!Convert(element, value)) {
      ok_ = false;
      return;
    }
    converted.push_back(std::move(value));
  }
  // Replaces the old contents and does not append, so [] empties the caller's vector.
  values = std::move(converted);
}

// The overloads choose the template by type, so a single value must be a scalar and a vector must
// be an array; neither stands in for the other.
void JsonUtility::Reader::operator()(std::string_view name, int& value) { ReadMember(name, value); }
void JsonUtility::Reader::operator()(std::string_view name, float& value) { ReadMember(name, value); }
void JsonUtility::Reader::operator()(std::string_view name, bool& value) { ReadMember(name, value); }
void JsonUtility::Reader::operator()(std::string_view name, std::string& value) { ReadMember(name, value); }
void JsonUtility::Reader::operator()(std::string_view name, std::vector<int>& values) { ReadArray(name, values); }
void JsonUtility::Reader::operator()(std::string_view name, std::vector<float>& values) { ReadArray(name, values); }
void JsonUtility::Reader::operator()(std::string_view name, std::vector<bool>& values) { ReadArray(name, values); }
void JsonUtility::Reader::operator()(std::string_view name, std::vector<std::string>& values) {
  ReadArray(name, values);
}

// An empty array gives an empty vector, which differs from the nullopt for text that is not an
// array of strings.
std::optional<std::vector<std::string>> JsonUtility::ParseStringArray(std::string_view text) {
  const Json array = Parse(text);
  if (array.is_discarded() || !array.is_array()) return std::nullopt;
  std::vector<std::string> strings;
  strings.reserve(array.size());
  for (const Json& element : array) {
    // One wrong element refuses the whole list: ["a", 1] gives nullopt, not a list holding "a".
    if (!element.is_string()) return std::nullopt;
    strings.push_back(element.get<std::string>());
  }
  return strings;
}
