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
#include "content/SceneFields.h"
#include "platform/scene/SceneCatalog.h"

// The scenes and templates of the data folder:
//   scenes/build.json       the scene names in build-index order
//   scenes/<Name>.json      {"objects": [object, ...]}
//   templates/<Name>.json   one object, copied by Scene::Instantiate
// An object is {"name", "tag", "layer", "active", "position": [x, y], "rotation",
// "scale": [x, y], "components": [{"type": "...", values...}], "children": [...]}, or
// {"template": "<Name>", ...} to start from a template and override those keys.
//
// Damaged data never throws and never stops a scene half-built: a value of the
// wrong type keeps its default with a warning naming the file, the object and the
// field; an object that cannot be made is left out with a warning. Scene,
// include and template names must be plain names (no folders). A build holds at
// most kMaxObjects objects and nests at most kMaxNesting levels deep.
//
// The scene list and the scene files themselves the game cannot do without: when
// one of them is missing or not a scene, FatalError() says so and the game stops.
class ContentCatalog final : public SceneCatalog {
 public:
  static constexpr int kMaxNesting = 16;
  static constexpr int kMaxObjects = 20000;

  explicit ContentCatalog(std::filesystem::path dataDirectory);

  int SceneCount() const override { return static_cast<int>(sceneNames_.size()); }
  std::string SceneName(int buildIndex) const override;
  bool BuildScene(Scene& scene) override;

  // A copy of a template, built and awakened; nullptr (and an error line) when unknown.
  GameObject* BuildTemplate(Scene& scene, std::string_view templateName, Vec2 position, float rotation);
  // Installs BuildTemplate as the scenes' template builder.
  void InstallTemplateBuilder();

  // Empty while the game can go on; else one line naming the file and the fault.
  const std::string& FatalError() const { return fatalError_; }

  // Builds a scene from a description held in memory (as if read from `file`),
  // for tools and tests that check a description without a data folder.
  void BuildDescription(const nlohmann::json& description, const std::string& file, Scene& scene);

 private:
  struct Build;

  GameObject* BuildObject(const nlohmann::json& description, GameObject* parent, Build& build,
                          const std::string& file, int depth);
  void BuildComponents(const nlohmann::json& components, GameObject& object, const SceneFields& fields,
                       SceneBuildContext& context);
  const nlohmann::json* LoadTemplate(std::string_view name, const std::string& from);
  std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) const;
  std::string Relative(const std::filesystem::path& file) const;
  void Fatal(std::string error);

  std::filesystem::path dataDirectory_;
  std::vector<std::string> sceneNames_;
  std::map<std::string, nlohmann::json, std::less<>> templates_;
  std::string fatalError_;
};
