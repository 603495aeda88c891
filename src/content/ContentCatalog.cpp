/*
 * Reads the scene list, the scenes and the templates from the data directory and builds their
 * objects into a Scene. The constructor loads the list, BuildScene reads one scene file and
 * BuildTemplate makes a single object while the game runs. Both end in the recursive BuildObject,
 * which handles templates, components and children, and both run the deferred steps once all
 * objects stand. A broken scene list or scene file is recorded as a fatal error; a fault in an
 * include, a template or one object is logged and costs only that part.
 */
#include "content/ContentCatalog.h"

#include <exception>
#include <set>

#include "common/Log.h"
#include "content/ComponentRegistry.h"
#include "platform/data/DataFile.h"
#include "platform/scene/Scene.h"

namespace {
// Valid layers are 0 to 31; BuildObject refuses 32 and anything negative.
constexpr int kLayers = 32;

// Every key an object description may have; any other is warned about like a
// component's unknown key (a misspelt "positon" must not load silently).
const std::set<std::string, std::less<>> kObjectKeys = {"name",  "tag",      "layer",      "active",   "position",
                                                        "rotation", "scale", "components", "children", "template"};
}  // namespace

// One scene or template build: the objects made so far count against the limit.
struct ContentCatalog::Build {
  Scene& scene;
  SceneBuildContext context;
  int objects = 0;
  // Set with the first refused object, so the warning about the limit appears once per build and
  // not for every object after it.
  bool overLimit = false;

  explicit Build(Scene& s) : scene(s), context(s) {}
};

ContentCatalog::ContentCatalog(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {
  const auto buildFile = dataDirectory_ / "scenes" / "build.json";
  std::string error;
  auto list = DataFile::ReadJson(buildFile, error);
  if (!list) {
    Fatal(Relative(buildFile) + ": the list of scenes cannot be read (" + error + ")");
    return;
  }
  if (!list->is_array()) {
    Fatal(Relative(buildFile) + ": expected a list of scene names");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& name = (*list)[i];
    if (!name.is_string() || !DataFile::IsPlainName(name.get_ref<const std::string&>())) {
      Fatal(Relative(buildFile) + ": entry " + std::to_string(i) +
            " is not a plain scene name (letters, digits, '_', '-', '.'; no folders)");
      // Leaves the list empty instead of half filled, since a scene's index is its position in
      // this list.
      sceneNames_.clear();
      return;
    }
    sceneNames_.push_back(name.get<std::string>());
  }
  if (sceneNames_.empty()) Fatal(Relative(buildFile) + ": lists no scenes");
}

// Every error is logged but only the first is kept, as later ones are often its consequence. The
// text is logged before it is moved from.
void ContentCatalog::Fatal(std::string error) {
  Log::Error(error);
  if (fatalError_.empty()) fatalError_ = std::move(error);
}

// Works on the path text alone, so it also serves for files that do not exist:
// data/scenes/Map1.json under data gives scenes/Map1.json.
std::string ContentCatalog::Relative(const std::filesystem::path& file) const {
  return file.lexically_relative(dataDirectory_).string();
}

// For files the game can do without, such as includes and templates: failure is a warning and an
// empty result, not a fatal error.
std::optional<nlohmann::json> ContentCatalog::ReadJsonFile(const std::filesystem::path& file) const {
  std::string error;
  auto parsed = DataFile::ReadJson(file, error);
  if (!parsed) Log::Warning(Relative(file) + ": " + error);
  return parsed;
}

// Indices follow the order of build.json. With three scenes 0 to 2 are valid; -1 and 3 give an
// empty name.
std::string ContentCatalog::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return sceneNames_[static_cast<std::size_t>(buildIndex)];
}

// False only when the file cannot be read or has no "objects" list. True does not mean that every
// object was made, since a bad one is skipped with a warning.
bool ContentCatalog::BuildScene(Scene& scene) {
  const auto file = dataDirectory_ / "scenes" / (scene.name() + ".json");
  std::string error;
  auto description = DataFile::ReadJson(file, error);
  if (!description) {
    Fatal(Relative(file) + ": the scene cannot be read (" + error + ")");
    return false;
  }
  if (!description->is_object() || !description->contains("objects") || !(*description)["objects"].is_array()) {
    Fatal(Relative(file) + ": expected an object with an \"objects\" list");
    return false;
  }
  BuildDescription(*description, Relative(file), scene);
  return true;
}

void ContentCatalog::BuildDescription(const nlohmann::json& description, const std::string& file, Scene& scene) {
  // A scene may take further objects from other files ("include": ["Map1Objects"]),
  // so the road, the world objects and the screen can be written separately.
  std::vector<std::pair<std::string, nlohmann::json>> included;
  if (auto includes = description.find("include"); includes != description.end()) {
    if (!includes->is_array()) Log::Warning(file + ": \"include\" should be a list of scene file names");
    // Anything but a list counts as an empty one here, so the scene's own objects are still built.
    for (const auto& name : includes->is_array() ? *includes : nlohmann::json::array()) {
      if (!name.is_string() || !DataFile::IsPlainName(name.get_ref<const std::string&>())) {
        Log::Warning(file + ": an \"include\" entry is not a plain file name (no folders); skipping it");
        continue;
      }
      const auto part = dataDirectory_ / "scenes" / (name.get<std::string>() + ".json");
      auto partDescription = ReadJsonFile(part);
      if (!partDescription) continue;
      if (partDescription->is_object() && partDescription->contains("objects") &&
          (*partDescription)["objects"].is_array()) {
        // Only the objects are taken over: an "include" inside an included file is not followed,
        // which also rules out endless inclusion.
        included.emplace_back(Relative(part), std::move((*partDescription)["objects"]));
      } else {
        Log::Warning(Relative(part) + ": expected an object with an \"objects\" list");
      }
    }
  }
  // One Build covers the scene and its includes, so they share one object limit and one set of
  // deferred steps.
  Build build(scene);
  scene.BeginBuild();
  // Every type is checked where it is read; this only guards against a fault the
  // checks missed, so that it costs the objects after it, not the game.
  try {
    if (auto objects = description.find("objects"); objects != description.end() && objects->is_array()) {
      for (const auto& object : *objects) BuildObject(object, nullptr, build, file, 0);
    }
    for (const auto& [partFile, objects] : included) {
      for (const auto& object : objects) BuildObject(object, nullptr, build, partFile, 0);
    }
    // Comes after the included files so that a deferred step can find objects from any of them. An
    // exception while building objects skips it, and the objects already made then stay without
    // their deferred steps, such as button bindings.
    build.context.RunAfterBuild();
  } catch (const std::exception& error) {
    Log::Error(file + ": building the scene stopped early: " + error.what());
  }
  // Reached after a caught exception as well, so each BeginBuild gets its matching end.
  scene.EndBuild();
}

// A template is read from disk once and then served from memory; a failed read is not remembered
// and is tried again on the next use.
const nlohmann::json* ContentCatalog::LoadTemplate(std::string_view name, const std::string& from) {
  if (auto known = templates_.find(name); known != templates_.end()) return &known->second;
  if (!DataFile::IsPlainName(name)) {
    Log::Warning(from + ": template \"" + std::string(name) + "\" is not a plain name (no folders); object left out");
    return nullptr;
  }
  const auto file = dataDirectory_ / "templates" / (std::string(name) + ".json");
  auto description = ReadJsonFile(file);
  if (!description) return nullptr;
  if (!description->is_object()) {
    Log::Warning(Relative(file) + ": a template is one object description");
    return nullptr;
  }
  // BuildObject keeps using this pointer while nested templates are added, so templates_ must be a
  // container that leaves its elements in place as it grows.
  return &templates_.emplace(std::string(name), std::move(*description)).first->second;
}

// Wraps the request in a small description that names the template, so that placement goes through
// the same code as in a scene file. The given position and rotation replace the template's own.
// Each call has a fresh Build and so counts its objects from zero.
GameObject* ContentCatalog::BuildTemplate(Scene& scene, std::string_view templateName, Vec2 position, float rotation) {
  nlohmann::json description = {{"template", std::string(templateName)},
                                {"position", {position.x, position.y}},
                                {"rotation", rotation}};
  Build build(scene);
  scene.BeginBuild();
  GameObject* made = nullptr;
  try {
    // If this throws, the result stays null; if only a deferred step throws, the object is already
    // made and is still returned.
    made = BuildObject(description, nullptr, build, "template " + std::string(templateName), 0);
    build.context.RunAfterBuild();
  } catch (const std::exception& error) {
    Log::Error("template " + std::string(templateName) + ": building it stopped early: " + error.what());
  }
  scene.EndBuild();
  return made;
}

void ContentCatalog::InstallTemplateBuilder() {
  // The builder captures this catalog by pointer, so the catalog must live as long as scenes may
  // ask for templates.
  Scene::SetTemplateBuilder([this](Scene& scene, std::string_view name, Vec2 position, float rotation) {
    return BuildTemplate(scene, name, position, rotation);
  });
}

// With a "template", that description is built completely first and this one is laid over it:
// simple values replace, while components and children are added. A template with two components,
// used by a description that has one more, gives an object with three. Null means the object was
// left out; the callers' loops go on with its siblings.
GameObject* ContentCatalog::BuildObject(const nlohmann::json& description, GameObject* parent, Build& build,
                                        const std::string& file, int depth) {
  if (!description.is_object()) {
    Log::Warning(file + ": an object description is not an object; skipping it");
    return nullptr;
  }
  // The top level is 0 and a depth equal to kMaxNesting is still built. Template steps count as
  // well as children, so a template based on itself ends here too, and null passes back up the
  // chain.
  if (depth > kMaxNesting) {
    Log::Warning(file + ": objects nested more than " + std::to_string(kMaxNesting) +
               " deep (a template containing itself?); the deeper ones are left out");
    return nullptr;
  }
  // Exactly kMaxObjects are made; the next one is refused.
  if (build.objects >= kMaxObjects) {
    if (!build.overLimit) {
      Log::Warning(file + ": more than " + std::to_string(kMaxObjects) + " objects in one build; the rest are left out");
    }
    build.overLimit = true;
    return nullptr;
  }

  std::string name = "Object";
  if (auto given = description.find("name"); given != description.end()) {
    if (given->is_string()) {
      name = given->get<std::string>();
    } else {
      Log::Warning(file + ", object " + name + ": \"name\" should be a text; keeping \"" + name + "\"");
    }
  }

  GameObject* object = nullptr;
  if (auto base = description.find("template"); base != description.end()) {
    if (!base->is_string()) {
      Log::Warning(file + ", object " + name + ": \"template\" should be a template name; object left out");
      return nullptr;
    }
    const std::string baseName = base->get<std::string>();
    const nlohmann::json* templateDescription = LoadTemplate(baseName, file + ", object " + name);
    if (!templateDescription) return nullptr;
    // Passing the parent on puts the object in its final place at once. It is counted where it is
    // created, at the bottom of the template chain, so a description laid over a template adds
    // nothing to the count.
    object = BuildObject(*templateDescription, parent, build, "templates/" + baseName + ".json", depth + 1);
    if (!object) return nullptr;
  } else {
    object = &build.scene.CreateObject(name, parent);
    ++build.objects;
    build.context.NoteBuilt(*object);
  }

  const SceneFields fields(description, file + ", object " + object->name);
  for (const auto& [key, value] : description.items()) {
    if (!kObjectKeys.count(key)) Log::Warning(fields.owner() + ": unknown key \"" + key + "\"; ignored");
  }
  fields.Read("name", object->name);
  fields.Read("tag", object->tag);
  // Read into a local first, so that a layer out of range never reaches the object, which keeps
  // the one it had.
  int layer = object->layer;
  fields.Read("layer", layer);
  if (layer >= 0 && layer < kLayers) {
    object->layer = layer;
  } else {
    fields.Warn("layer", "a physics layer 0..31");
  }
  fields.Read("position", object->transform().localPosition);
  fields.Read("rotation", object->transform().localRotation);
  fields.Read("scale", object->transform().localScale);

  if (auto components = description.find("components"); components != description.end()) {
    BuildComponents(*components, *object, fields, build.context);
  }
  if (auto children = description.find("children"); children != description.end()) {
    if (children->is_array()) {
      for (const auto& child : *children) BuildObject(child, object, build, file, depth + 1);
    } else {
      fields.Warn("children", "a list of objects");
    }
  }
  // Starts from the present state, so without an "active" key a template's choice stands. It is
  // applied last, when the components and children are in place.
  bool active = object->activeSelf();
  fields.Read("active", active);
  object->SetActive(active);
  return object;
}

void ContentCatalog::BuildComponents(const nlohmann::json& components, GameObject& object, const SceneFields& fields,
                                     SceneBuildContext& context) {
  if (!components.is_array()) return fields.Warn("components", "a list of components");
  for (std::size_t i = 0; i < components.size(); ++i) {
    const nlohmann::json& component = components[i];
    // The iterator may be compared and read only if the component is an object; the order of the
    // tests below sees to that.
    const auto type = component.is_object() ? component.find("type") : component.end();
    if (!component.is_object() || type == component.end() || !type->is_string()) {
      Log::Warning(fields.owner() + ": component " + std::to_string(i) +
                   " needs a \"type\" naming its kind; left out");
      continue;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const ComponentFactory* factory = ComponentRegistry::Get().Find(typeName);
    if (!factory) {
      Log::Warning(fields.owner() + ": unknown component type \"" + typeName + "\"");
      continue;
    }
    const SceneFields componentFields(component, fields.owner() + ", " + typeName);
    // The switch-off takes the last component on the object to be the new one. The count guards
    // the case where the factory added none, which would otherwise disable an earlier component.
    // If a factory adds several, only the last is switched off.
    const std::size_t before = object.components().size();
    (*factory)(object, componentFields, context);
    // "enabled": false starts the component switched off (an image not yet shown).
    // Colliders read it themselves.
    bool enabled = true;
    componentFields.Read("enabled", enabled);
    if (!enabled && object.components().size() > before) object.components().back()->SetEnabled(false);
  }
}
