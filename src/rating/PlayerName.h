#pragma once

#include <string>
#include <string_view>

// The rules for a championship name, shared by the game (checked before sending)
// and the rating server (checked again on arrival): after trimming spaces at both
// ends, 1 to 16 characters of valid UTF-8, none of them a control character or an
// invisible direction or line mark that could disguise one name as another.
namespace PlayerName {

inline constexpr int kMaxCharacters = 16;

enum class Problem { None, Empty, TooLong, BadCharacter };

// The trimmed name in `trimmed`, and what is wrong with it.
Problem Check(std::string_view typed, std::string& trimmed);

}  // namespace PlayerName
