#pragma once

// The data room (platform/data): reading the game's own data files. DataFile (below)
// reads a JSON file safely, DataPaths says where the data folder is, and Json writes
// and reads plain records through their list of fields (VisitFields). It includes
// nlohmann-json and the standard library only.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reading the game's own data files (scenes, templates, art, texts) safely: a
// damaged or hostile file gives a reason, never an exception, a hang or a
// runaway allocation.
namespace DataFile {

// Bigger files are refused unread: every shipped file is far below this.
inline constexpr std::uintmax_t kMaxBytes = 16u * 1024u * 1024u;
// Deeper JSON is refused: the deepest shipped file nests about 15 levels.
inline constexpr int kMaxDepth = 64;
inline constexpr std::size_t kMaxNameLength = 128;

// The parsed file, or nullopt with `error` saying why (missing, too big, not
// JSON, nested too deeply). `error` names no file: the caller knows which it is.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error);
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// A name that data may join into a path: letters, digits, '_', '-' and '.', not
// starting with '.', at most kMaxNameLength long. So no '/', no "..", nothing
// absolute: a scene, template or locale named in data stays inside its folder.
bool IsPlainName(std::string_view name);

// Number conversions that refuse what the field cannot hold: an int outside
// int's range, a float that is not finite or beyond float's range.
bool ToInt(const nlohmann::json& value, int& out);
bool ToFloat(const nlohmann::json& value, float& out);

}  // namespace DataFile
