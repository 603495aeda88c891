#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "content/SceneBuildContext.h"
#include "platform/SceneCatalog.h"

// The scenes and templates of the data folder:
//   scenes/build.json       the scene names in build-index order
//   scenes/<Name>.json      {"objects": [object, ...]}
//   templates/<Name>.json   one object, copied by Scene::Instantiate
// An object is {"name", "tag", "layer", "active", "position": [x, y], "rotation",
// "scale": [x, y], "components": [{"type": "...", values...}], "children": [...]}, or
// {"template": "<Name>", ...} to start from a template and override those keys.
class ContentCatalog final : public SceneCatalog {
 public:
  explicit ContentCatalog(std::filesystem::path dataDirectory);

  int SceneCount() const override { return static_cast<int>(sceneNames_.size()); }
  std::string SceneName(int buildIndex) const override;
  bool BuildScene(Scene& scene) override;

  // A copy of a template, built and awakened; nullptr (and an error line) when unknown.
  GameObject* BuildTemplate(Scene& scene, std::string_view templateName, Vec2 position, float rotation);
  // Installs BuildTemplate as the scenes' template builder.
  void InstallTemplateBuilder();

 private:
  GameObject* BuildObject(const nlohmann::json& description, Scene& scene, GameObject* parent,
                          SceneBuildContext& context, int depth);
  const nlohmann::json* LoadTemplate(std::string_view name);
  std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) const;

  std::filesystem::path dataDirectory_;
  std::vector<std::string> sceneNames_;
  std::map<std::string, nlohmann::json, std::less<>> templates_;
};
