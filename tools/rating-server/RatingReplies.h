#pragma once

// The texts the game reads in the server's replies. The game compares the first
// one byte for byte, so it stays in Russian whatever language the player uses.
namespace RatingReplies {
inline constexpr const char* kNameTaken = "Пользователь с таким именем уже существует";
inline constexpr const char* kCreated = "Пользователь создан";
// Follows kCreated with one space: the player's key, which the game keeps and
// sends with every save of that name.
inline constexpr const char* kKeyMarker = "key:";
inline constexpr const char* kSaved = "Рейтинг сохранен";
}  // namespace RatingReplies
