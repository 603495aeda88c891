#pragma once

#include <string>
#include <string_view>

// A player's key: 32 random bytes from the system's generator, as 64 hex digits.
// The server keeps only its SHA-256, so a copy of the database posts for nobody.
namespace PlayerKey {

std::string Generate();
std::string Hash(std::string_view key);
// Compares two hashes in time independent of where they differ.
bool SameHash(std::string_view a, std::string_view b);

}  // namespace PlayerKey
