#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class BoxEffect;

// The box effect assets: data/effects/<name>.json, each
//   {"type": "SpeedEffect", "id": 1, "nameEffect": [nine texts], "color": [r, g, b, a],
//    "clip": "voice.SpeedEffect", "action": 10}
// where "type" is one of the seventeen effect classes. An asset is made the first
// time a box names it and lives for the program run, shared by every box that names
// it, as the effects' saved values expect.
namespace BoxEffectData {

// A box's reference to an asset: its name, or (for tests and hand-made scenes) an
// inline description with a "name". Null, after a warning naming `owner`, when the
// asset cannot be made.
std::shared_ptr<BoxEffect> Read(const nlohmann::json& value, const std::string& owner);
// The asset of that name from the data folder.
std::shared_ptr<BoxEffect> Find(std::string_view name);
// A fresh effect of that class; null for an unknown class.
std::shared_ptr<BoxEffect> Make(std::string_view type);
// Reads the effects from another folder (tests); forgets every asset made so far.
void UseFolder(std::filesystem::path folder);
// Back to the data folder's effects with nothing read yet (a new session, each test).
void ResetClassWideState();

}  // namespace BoxEffectData
