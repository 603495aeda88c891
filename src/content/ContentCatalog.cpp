#include "content/ContentCatalog.h"

#include <fstream>

#include "common/Log.h"
#include "content/ComponentRegistry.h"
#include "platform/Scene.h"

namespace {
// Templates may contain templates; a cycle in the data must not hang the game.
constexpr int kMaxNesting = 16;
}  // namespace

ContentCatalog::ContentCatalog(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {
  const auto buildFile = dataDirectory_ / "scenes" / "build.json";
  auto list = ReadJsonFile(buildFile);
  if (!list) return;
  if (!list->is_array()) {
    Log::Error(buildFile.string() + ": expected a list of scene names");
    return;
  }
  for (const auto& name : *list) {
    if (name.is_string()) {
      sceneNames_.push_back(name.get<std::string>());
    } else {
      Log::Error(buildFile.string() + ": a scene name is not a text; skipping it");
    }
  }
}

std::optional<nlohmann::json> ContentCatalog::ReadJsonFile(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("cannot read " + file.string());
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    Log::Error(file.string() + ": not valid JSON: " + error.what());
    return std::nullopt;
  }
}

std::string ContentCatalog::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return sceneNames_[static_cast<std::size_t>(buildIndex)];
}

bool ContentCatalog::BuildScene(Scene& scene) {
  const auto file = dataDirectory_ / "scenes" / (scene.name() + ".json");
  auto description = ReadJsonFile(file);
  if (!description) return false;
  const auto objects = description->find("objects");
  if (objects == description->end() || !objects->is_array()) {
    Log::Error(file.string() + ": expected an \"objects\" list");
    return false;
  }
  // A scene may take further objects from other files ("include": ["Map1Objects"]),
  // so the road, the world objects and the screen can be written separately.
  std::vector<nlohmann::json> included;
  if (auto includes = description->find("include"); includes != description->end() && includes->is_array()) {
    for (const auto& name : *includes) {
      if (!name.is_string()) continue;
      const auto part = dataDirectory_ / "scenes" / (name.get<std::string>() + ".json");
      auto partDescription = ReadJsonFile(part);
      if (partDescription && partDescription->contains("objects") && (*partDescription)["objects"].is_array()) {
        included.push_back(std::move((*partDescription)["objects"]));
      } else if (partDescription) {
        Log::Error(part.string() + ": expected an \"objects\" list");
      }
    }
  }
  SceneBuildContext context(scene);
  scene.BeginBuild();
  for (const auto& object : *objects) BuildObject(object, scene, nullptr, context, 0);
  for (const auto& part : included) {
    for (const auto& object : part) BuildObject(object, scene, nullptr, context, 0);
  }
  context.RunAfterBuild();
  scene.EndBuild();
  return true;
}

const nlohmann::json* ContentCatalog::LoadTemplate(std::string_view name) {
  if (auto known = templates_.find(name); known != templates_.end()) return &known->second;
  const auto file = dataDirectory_ / "templates" / (std::string(name) + ".json");
  auto description = ReadJsonFile(file);
  if (!description || !description->is_object()) return nullptr;
  return &templates_.emplace(std::string(name), std::move(*description)).first->second;
}

GameObject* ContentCatalog::BuildTemplate(Scene& scene, std::string_view templateName, Vec2 position, float rotation) {
  nlohmann::json description = {{"template", std::string(templateName)},
                                 {"position", {position.x, position.y}},
                                 {"rotation", rotation}};
  SceneBuildContext context(scene);
  scene.BeginBuild();
  GameObject* made = BuildObject(description, scene, nullptr, context, 0);
  context.RunAfterBuild();
  scene.EndBuild();
  return made;
}

void ContentCatalog::InstallTemplateBuilder() {
  Scene::SetTemplateBuilder([this](Scene& scene, std::string_view name, Vec2 position, float rotation) {
    return BuildTemplate(scene, name, position, rotation);
  });
}

GameObject* ContentCatalog::BuildObject(const nlohmann::json& description, Scene& scene, GameObject* parent,
                                        SceneBuildContext& context, int depth) {
  if (!description.is_object()) {
    Log::Warning("scene " + scene.name() + ": an object description is not an object; skipping it");
    return nullptr;
  }
  if (depth > kMaxNesting) {
    Log::Error("scene " + scene.name() + ": objects nested too deeply (a template containing itself?)");
    return nullptr;
  }

  GameObject* object = nullptr;
  if (auto base = description.find("template"); base != description.end() && base->is_string()) {
    const nlohmann::json* templateDescription = LoadTemplate(base->get<std::string>());
    if (!templateDescription) return nullptr;
    object = BuildObject(*templateDescription, scene, parent, context, depth + 1);
    if (!object) return nullptr;
  } else {
    object = &scene.CreateObject(description.value("name", std::string("Object")), parent);
    context.NoteBuilt(*object);
  }

  const SceneFields fields(description, "scene " + scene.name() + ", object " + object->name);
  fields.Read("name", object->name);
  fields.Read("tag", object->tag);
  fields.Read("layer", object->layer);
  fields.Read("position", object->transform().localPosition);
  fields.Read("rotation", object->transform().localRotation);
  fields.Read("scale", object->transform().localScale);

  if (auto components = description.find("components"); components != description.end() && components->is_array()) {
    for (const auto& component : *components) {
      const std::string type = component.is_object() ? component.value("type", std::string()) : std::string();
      const ComponentFactory* factory = ComponentRegistry::Get().Find(type);
      if (!factory) {
        Log::Warning(fields.owner() + ": unknown component type \"" + type + "\"");
        continue;
      }
      (*factory)(*object, SceneFields(component, fields.owner() + ", " + type), context);
    }
  }
  if (auto children = description.find("children"); children != description.end() && children->is_array()) {
    for (const auto& child : *children) BuildObject(child, scene, object, context, depth + 1);
  }
  bool active = object->activeSelf();
  fields.Read("active", active);
  object->SetActive(active);
  return object;
}
