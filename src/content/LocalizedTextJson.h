#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

#include "common/LocalizedText.h"
#include "content/SceneFields.h"

// Public text tables in scene data. A table is written either as an array of nine
// strings in language-index order (en fr de it ja pl pt ru es) or as one string
// that reads the same in every language:
//
//   "title": ["Garage", "Garage", "Garage", "Garage", "ガレージ", "Garaż", "Garagem", "Гараж", "Garaje"]
//   "serverName": "Sundown Rating"
//
// Scene data is never allowed to stop a scene from loading, so a table with the
// wrong number of entries is logged as an error and still filled: the given
// entries in order, every missing one (or one that is not a string) showing entry
// 0, extra ones dropped. Anything else leaves the table as it was.

// Returns false, after an error line naming `owner`, when `value` is neither a
// string nor an array.
bool ReadLocalizedText(const nlohmann::json& value, std::string_view owner, LocalizedText& table);

// The same for a component's scene value; an absent value keeps the table.
void ReadLocalizedText(const SceneFields& fields, const char* key, LocalizedText& table);
