/*
 * Takes a component's values out of its scene data one key at a time, checks them and stores them
 * in the component. Each overload first notes the key, and a described row with its default when
 * describing is on, then reads the value and writes the field if it passes. References to objects
 * by name are handed to the build context as callbacks for after the build, because the named
 * object may not exist yet while this component is read. Unknown keys are found by comparing the
 * data with the keys noted, so that check belongs after the whole table has been walked. The
 * printing half turns field values back into JSON, both for described defaults and for reading a
 * built component.
 */
#include "content/FieldTable.h"

#include <algorithm>

#include "common/Log.h"
#include "common/NumberText.h"
#include "content/LocalizedTextJson.h"
#include "platform/data/DataFile.h"
#include "platform/render/ArtLibrary.h"

namespace {

std::string RangeText(const FieldRange& range) {
  return NumberText::Shortest(static_cast<float>(range.min)) + ".." +
         NumberText::Shortest(static_cast<float>(range.max));
}

// Both limits are included, and a field without a range accepts any value. Integers and floats are
// widened to double, so one check serves both.
bool InRange(double value, const FieldOptions& options) {
  return !options.range || (value >= options.range->min && value <= options.range->max);
}

}  // namespace

std::string SceneFieldReader::Where(const char* key) const { return fields_.owner() + ": \"" + key + "\""; }

void SceneFieldReader::Warn(const char* key, const std::string& expected) const {
  Log::Warning(fields_.owner() + ": scene value \"" + key + "\" should be " + expected + "; keeping the default");
}

// The key is noted even when no description is wanted, since WarnUnknownKeys depends on it. A
// reference to a plain GameObject leaves refersTo empty, which stands for any object.
void SceneFieldReader::Note(const char* key, FieldKind kind, const FieldOptions& options,
                            const std::type_info* refersTo) {
  visited_.emplace_back(key);
  if (!describe_) return;
  FieldInfo row;
  row.name = key;
  row.kind = kind;
  row.range = options.range;
  row.names = options.names;
  row.choices = options.choices;
  if (refersTo && *refersTo != typeid(GameObject)) row.refersTo = ComponentTypeName(*refersTo);
  rows_.push_back(std::move(row));
}

// Static, like the other helpers the deferred callbacks use, so a callback needs no reader that is
// still alive; the text for its warning comes in ready-made as `where`.
GameObject* SceneFieldReader::Find(const std::string& where, const std::string& name,
                                   const SceneBuildContext& context, GameObject& self) {
  GameObject* object = context.FindNear(self, name);
  if (!object) Log::Warning(where + ": no object named \"" + name + "\" in the scene");
  return object;
}

// The type name is empty for a component class that was never registered, hence the general
// wording.
void SceneFieldReader::WarnNoComponent(const std::string& where, const std::string& name, std::type_index type) {
  const std::string typeName = ComponentTypeName(type);
  Log::Warning(where + ": the object \"" + name + "\" has no " +
               (typeName.empty() ? std::string("component of the kind needed") : typeName));
}

// Run before the table has been walked, this would report the table's own keys as unknown. Keys in
// `alwaysKnown` pass although the table does not list them.
void SceneFieldReader::WarnUnknownKeys(const std::set<std::string, std::less<>>& alwaysKnown) const {
  const nlohmann::json* all = fields_.Whole();
  if (!all || !all->is_object()) return;
  for (const auto& [key, value] : all->items()) {
    // A table has a few dozen keys at most: a scan costs less than a set per component.
    if (std::find(visited_.begin(), visited_.end(), key) == visited_.end() && !alwaysKnown.count(key)) {
      Log::Warning(fields_.owner() + ": unknown key \"" + key + "\"; ignored");
    }
  }
}

// Fills the row Note has just added, so it must follow Note directly and come before the read, or
// the scene's value would be described as the default. For a Property with a fallback, the value
// seen here is the fallback.
template <class F>
void SceneFieldReader::NoteDefault(const F& field) {
  if (describe_ && !rows_.empty()) rows_.back().defaultValue = FieldPrinter::Print(field);
}

// Numbers: a value outside the range is refused like one of the wrong type.
template <class T>
void SceneFieldReader::ReadNumber(const char* key, T& field, const FieldOptions& options, bool* given,
                                  const char* what) {
  Note(key, std::is_same_v<T, int> ? FieldKind::Int : FieldKind::Float, options);
  NoteDefault(field);
  // Read into a copy, so that a number outside the range never reaches the field. With a range of
  // 0 to 100, a value of 150 gets a warning and the field stays as it was.
  T value = field;
  if (!fields_.Read(key, value)) return;
  if (!InRange(value, options)) return Warn(key, std::string(what) + " in " + RangeText(*options.range));
  field = value;
  if (given) *given = true;
}

void SceneFieldReader::operator()(const char* key, int& field, FieldOptions options, bool* given) {
  ReadNumber(key, field, options, given, "a whole number");
}

void SceneFieldReader::operator()(const char* key, float& field, FieldOptions options, bool* given) {
  ReadNumber(key, field, options, given, "a number");
}

void SceneFieldReader::operator()(const char* key, bool& field, FieldOptions options, bool* given) {
  Note(key, FieldKind::Bool, options);
  NoteDefault(field);
  if (fields_.Read(key, field) && given) *given = true;
}

void SceneFieldReader::operator()(const char* key, std::string& field, FieldOptions options, bool* given) {
  Note(key, FieldKind::Text, options);
  NoteDefault(field);
  std::string value = field;
  if (!fields_.Read(key, value)) return;
  // The match is exact, including case. With the choices dynamic and static, any other text is
  // refused and the warning lists both in quotes.
  if (!options.choices.empty() && std::find(options.choices.begin(), options.choices.end(), value) ==
                                      options.choices.end()) {
    std::string expected;
    for (const auto& choice : options.choices) expected += (expected.empty() ? "\"" : ", \"") + choice + "\"";
    return Warn(key, "one of " + expected);
  }
  field = std::move(value);
  if (given) *given = true;
  // A sprite the art does not have draws as a grey block: say so while building.
  if (options.names == NameOf::Sprite && !field.empty() && !ArtLibrary::Default().FindSprite(field)) {
    Log::Warning(fields_.owner() + ": no sprite \"" + field + "\" in the art; drawn as a plain block");
  }
}

// A range in the options goes into the description but is not checked against the pair.
void SceneFieldReader::operator()(const char* key, Vec2& field, FieldOptions options, bool* given) {
  Note(key, FieldKind::Pair, options);
  NoteDefault(field);
  if (fields_.Read(key, field) && given) *given = true;
}

void SceneFieldReader::operator()(const char* key, std::vector<Vec2>& field, FieldOptions options, bool* given) {
  Note(key, FieldKind::PairList, options);
  NoteDefault(field);
  const nlohmann::json* value = fields_.Raw(key);
  if (!value) return;
  // Pairs gather in a separate list that replaces the field as a whole, so one bad pair leaves all
  // the old points in place. An empty list is valid and clears the field.
  std::vector<Vec2> read;
  bool valid = value->is_array();
  for (std::size_t i = 0; valid && i < value->size(); ++i) {
    Vec2 point;
    valid = ReadVec2((*value)[i], point);
    read.push_back(point);
  }
  if (!valid) return Warn(key, "a list of pairs [x, y]");
  field = std::move(read);
  if (given) *given = true;
}

// The public forms pass no `given` flag. The private forms report through it to a Property, which
// without a fallback must not call its setter unless a valid value was read.
void SceneFieldReader::operator()(const char* key, int& field, FieldOptions options) {
  (*this)(key, field, options, nullptr);
}
void SceneFieldReader::operator()(const char* key, float& field, FieldOptions options) {
  (*this)(key, field, options, nullptr);
}
void SceneFieldReader::operator()(const char* key, bool& field, FieldOptions options) {
  (*this)(key, field, options, nullptr);
}
void SceneFieldReader::operator()(const char* key, std::string& field, FieldOptions options) {
  (*this)(key, field, options, nullptr);
}
void SceneFieldReader::operator()(const char* key, Vec2& field, FieldOptions options) {
  (*this)(key, field, options, nullptr);
}
void SceneFieldReader::operator()(const char* key, std::vector<Vec2>& field, FieldOptions options) {
  (*this)(key, field, options, nullptr);
}

// For this and the next two lists the options only reach the description; the entries are not
// checked against them.
void SceneFieldReader::operator()(const char* key, std::vector<int>& field, FieldOptions options) {
  Note(key, FieldKind::IntList, options);
  NoteDefault(field);
  fields_.Read(key, field);
}

void SceneFieldReader::operator()(const char* key, std::vector<float>& field, FieldOptions options) {
  Note(key, FieldKind::FloatList, options);
  NoteDefault(field);
  fields_.Read(key, field);
}

void SceneFieldReader::operator()(const char* key, std::vector<std::string>& field, FieldOptions options) {
  Note(key, FieldKind::TextList, options);
  NoteDefault(field);
  fields_.Read(key, field);
}

void SceneFieldReader::operator()(const char* key, Color& field, FieldOptions options) {
  Note(key, FieldKind::Colour, options);
  NoteDefault(field);
  ReadColours(key, &field, 0);
}

// count 0: one colour; else a list of up to `count` colours, absent entries keeping theirs.
void SceneFieldReader::ReadColours(const char* key, Color* colours, std::size_t count) {
  // A single colour was already noted by its caller; noting it again here would add a second row
  // for the same key.
  if (count > 0) {
    Note(key, FieldKind::ColourList);
    if (describe_) rows_.back().defaultValue = FieldPrinter::Print(std::vector<Color>(colours, colours + count));
  }
  const nlohmann::json* value = fields_.Raw(key);
  if (!value) return;
  // The colour is assigned once all its channels have converted, so a bad channel cannot leave it
  // half changed. Three numbers give an opaque colour: [1, 0.5, 0] is stored with alpha 1.
  const auto readOne = [](const nlohmann::json& entry, Color& colour) {
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool numbers = entry.is_array() && (entry.size() == 3 || entry.size() == 4);
    for (std::size_t c = 0; numbers && c < entry.size(); ++c) numbers = DataFile::ToFloat(entry[c], channels[c]);
    if (numbers) colour = {channels[0], channels[1], channels[2], channels[3]};
    return numbers;
  };
  if (count == 0) {
    if (!readOne(*value, *colours)) Warn(key, "[r, g, b] or [r, g, b, a]");
    return;
  }
  if (!value->is_array()) return Warn(key, "a list of [r, g, b] or [r, g, b, a]");
  // Each entry stands alone: a bad one gets a warning and keeps its colour while the rest are
  // still read. With a count of 4, a list of two sets the first two colours, and entries past the
  // fourth are ignored.
  for (std::size_t i = 0; i < value->size() && i < count; ++i) {
    if (!readOne((*value)[i], colours[i])) Warn(key, "a list of [r, g, b] or [r, g, b, a]");
  }
}

void SceneFieldReader::operator()(const char* key, LocalizedText& field, FieldOptions options) {
  Note(key, FieldKind::TextTable, options);
  NoteDefault(field);
  const nlohmann::json* value = fields_.Raw(key);
  if (!value) return;
  // The shape is checked here, before the texts are handed on: one string for all languages, or an
  // array.
  if (!value->is_string() && !value->is_array()) {
    return Warn(key, "a text table (" + std::to_string(kLanguageCount) + " texts, or one for every language)");
  }
  ReadLocalizedText(fields_, key, field);
}

// No default is noted, since a structured value has no printed form. Its own `read` runs at once,
// and only when the key is present.
void SceneFieldReader::operator()(const char* key, const Structured& field, FieldOptions options) {
  Note(key, FieldKind::Structured, options);
  if (fields_.Raw(key)) field.read(fields_, key, context_);
}

void SceneFieldReader::operator()(const char* key, Ref<GameObject>& field, FieldOptions options) {
  Note(key, FieldKind::Object, options);
  std::string name;
  fields_.Read(key, name);
  if (name.empty()) return;
  // The callback holds references to the field, the context and the component's object, so all
  // three must stay in place until it has run. The name and the warning text are copied because
  // they are locals here.
  context_.AfterBuild([where = Where(key), &field, name, &context = context_, &self = self_] {
    field.Reset(Find(where, name, context, self));
  });
}

void SceneFieldReader::operator()(const char* key, std::vector<Ref<GameObject>>& field, FieldOptions options) {
  Note(key, FieldKind::ObjectList, options);
  std::vector<std::string> names;
  if (!fields_.Read(key, names)) return;
  // An empty name stands for an entry the object does not have (a car model without a roof).
  context_.AfterBuild([where = Where(key), &field, names, &context = context_, &self = self_] {
    // Each name yields one entry, null when it is empty or not found, so positions match the data:
    // three names with an empty second give three entries with a null in the middle.
    field.clear();
    for (const auto& name : names) field.emplace_back(name.empty() ? nullptr : Find(where, name, context, self));
  });
}

// Pairs, colours and lists of floats print their numbers through this too. If the text does not
// parse back, the float is simply widened to double.
nlohmann::json FieldPrinter::Print(float v) {
  // The shortest decimal that reads back as the same float (0.05, not 0.0500000007).
  return NumberText::ParseDouble(NumberText::Shortest(v)).value_or(static_cast<double>(v));
}

nlohmann::json FieldPrinter::Print(const Color& v) {
  return nlohmann::json::array({Print(v.r), Print(v.g), Print(v.b), Print(v.a)});
}

// Gives one text per language in index order, even where the scene data held a single string for
// all of them.
nlohmann::json FieldPrinter::Print(const LocalizedText& v) {
  nlohmann::json out = nlohmann::json::array();
  for (int language = 0; language < kLanguageCount; ++language) out.push_back(v[language]);
  return out;
}
