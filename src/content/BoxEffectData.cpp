/*
 * Turns box effect descriptions into effect objects and keeps the named ones in one process-wide
 * map. A box's value enters through Read: a text goes on to Find, which looks in the map and then
 * reads the JSON file of that name, while an inline object is built on the spot. Both ways meet in
 * Describe, which has Make create an instance of the right class and then fills in its fields. A
 * stored effect is handed out again for the same name, so its state is shared until UseFolder or
 * ResetClassWideState empties the map.
 */
#include "content/BoxEffectData.h"

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "boxes/AccelEffect.h"
#include "boxes/BoostEffect.h"
#include "boxes/CameraEffect.h"
#include "boxes/DeAccelEffect.h"
#include "boxes/DeSpeedEffect.h"
#include "boxes/FatZombieEffect.h"
#include "boxes/FuelEffect.h"
#include "boxes/HugeZombieEffect.h"
#include "boxes/JupiterEffect.h"
#include "boxes/LittleZombieEffect.h"
#include "boxes/MoonEffect.h"
#include "boxes/PedalsEffect.h"
#include "boxes/ResEffect.h"
#include "boxes/SpeedEffect.h"
#include "boxes/WeaponEffect.h"
#include "boxes/WheelBuffEffect.h"
#include "boxes/WheelDeEffect.h"
#include "common/Log.h"
#include "platform/data/DataFile.h"
#include "content/LocalizedTextJson.h"
#include "content/SceneFields.h"
#include "platform/data/DataPaths.h"

namespace {

struct Assets {
  std::optional<std::filesystem::path> folder;  // unset: DataDirectory()/effects
  std::map<std::string, std::shared_ptr<BoxEffect>, std::less<>> byName;
};

Assets& State() {
  static Assets assets;
  return assets;
}

std::filesystem::path Folder() {
  const Assets& assets = State();
  return assets.folder ? *assets.folder : DataDirectory() / "effects";
}

// Gives every effect class a maker with the same signature, so that all of them fit as values in
// Make's table.
template <class T>
std::shared_ptr<BoxEffect> New() {
  return std::make_shared<T>();
}

// The name comes from the caller: for a file it is the name that was asked for, and a "name"
// inside the file is not read. Null when the class is unknown.
std::shared_ptr<BoxEffect> Describe(const nlohmann::json& description, const std::string& name, const std::string& owner) {
  const SceneFields fields(description, owner);
  std::string type;
  fields.Read("type", type);
  if (type.empty()) type = name;  // an asset named after its class
  std::shared_ptr<BoxEffect> effect = BoxEffectData::Make(type);
  if (!effect) {
    Log::Warning(owner + ": no box effect class named " + type);
    return nullptr;
  }
  effect->name = name;
  fields.Read("id", effect->id);
  ReadLocalizedText(fields, "nameEffect", effect->nameEffect);
  std::vector<float> color;
  fields.Read("color", color);
  // Three numbers mean an opaque colour: [1, 0.5, 0] becomes 1, 0.5, 0 with alpha 1. With any
  // other count the effect keeps the colour it was constructed with.
  if (color.size() == 3 || color.size() == 4) {
    effect->color = {color[0], color[1], color[2], color.size() == 4 ? color[3] : 1.0f};
  }
  fields.Read("clip", effect->clip);
  fields.Read("action", effect->action);
  return effect;
}

}  // namespace

namespace BoxEffectData {

// The class name must match exactly, case included. A new effect class needs a row here, or
// Describe warns and its assets come out null.
std::shared_ptr<BoxEffect> Make(std::string_view type) {
  static const std::map<std::string, std::function<std::shared_ptr<BoxEffect>()>, std::less<>> kClasses = {
      {"AccelEffect", New<AccelEffect>},
      {"BoostEffect", New<BoostEffect>},
      {"CameraEffect", New<CameraEffect>},
      {"DeAccelEffect", New<DeAccelEffect>},
      {"DeSpeedEffect", New<DeSpeedEffect>},
      {"FatZombieEffect", New<FatZombieEffect>},
      {"FuelEffect", New<FuelEffect>},
      {"HugeZombieEffect", New<HugeZombieEffect>},
      {"JupiterEffect", New<JupiterEffect>},
      {"LittleZombieEffect", New<LittleZombieEffect>},
      {"MoonEffect", New<MoonEffect>},
      {"PedalsEffect", New<PedalsEffect>},
      {"ResEffect", New<ResEffect>},
      {"SpeedEffect", New<SpeedEffect>},
      {"WeaponEffect", New<WeaponEffect>},
      {"WheelBuffEffect", New<WheelBuffEffect>},
      {"WheelDeEffect", New<WheelDeEffect>},
  };
  auto found = kClasses.find(type);
  return found == kClasses.end() ? nullptr : found->second();
}

std::shared_ptr<BoxEffect> Find(std::string_view name) {
  Assets& assets = State();
  if (auto known = assets.byName.find(name); known != assets.byName.end()) return known->second;
  // The name becomes part of a path, so it is checked before any file is touched.
  if (!DataFile::IsPlainName(name)) {
    Log::Warning("box effect \"" + std::string(name) + "\" is not a plain name (no folders)");
    return nullptr;
  }
  const std::filesystem::path file = Folder() / (std::string(name) + ".json");
  std::string error;
  const std::optional<nlohmann::json> description = DataFile::ReadJson(file, error);
  if (!description) {
    Log::Warning("box effect asset " + file.string() + ": " + error);
    return nullptr;
  }
  std::shared_ptr<BoxEffect> effect = Describe(*description, std::string(name), file.string());
  // Only successes are stored: a missing or broken file is read again, and warned about again, the
  // next time its name comes up.
  if (effect) assets.byName.emplace(std::string(name), effect);
  return effect;
}

std::shared_ptr<BoxEffect> Read(const nlohmann::json& value, const std::string& owner) {
  if (value.is_string()) {
    std::shared_ptr<BoxEffect> effect = Find(value.get<std::string>());
    if (!effect) Log::Warning(owner + ": box effect " + value.get<std::string>() + " is missing");
    return effect;
  }
  if (!value.is_object()) {
    Log::Warning(owner + ": a box effect is neither a name nor a description");
    return nullptr;
  }
  std::string name;
  SceneFields(value, owner).Read("name", name);
  Assets& assets = State();
  // The first effect stored under a name wins: a second inline description of that name gets the
  // existing object and its other values are ignored. An unnamed description is never stored, so
  // each reading of it makes a separate effect.
  if (auto known = assets.byName.find(name); !name.empty() && known != assets.byName.end()) return known->second;
  std::shared_ptr<BoxEffect> effect = Describe(value, name, owner);
  if (effect && !name.empty()) assets.byName.emplace(name, effect);
  return effect;
}

void UseFolder(std::filesystem::path folder) {
  Assets& assets = State();
  assets.folder = std::move(folder);
  // Boxes that still hold an effect keep it alive through their own pointer, but the next Find of
  // that name makes a new object, so the two no longer share state.
  assets.byName.clear();
}

void ResetClassWideState() {
  Assets& assets = State();
  assets.folder.reset();
  assets.byName.clear();
}

}  // namespace BoxEffectData
