/*
 * Makes random player keys and the hashes kept in their place, both written out by one shared hex
 * helper. Hash digests the text it is given, so a key from Generate is hashed as its hex digits,
 * not as the raw bytes behind them.
 */
#include "PlayerKey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // High half first: 0x3A gives '3' (0x3A >> 4), then 'a' (0x3A & 0x0F = 10).
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

namespace PlayerKey {

std::string Generate() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
  return Hex(bytes.data(), bytes.size());
}

std::string Hash(std::string_view key) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(key.data(), key.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(digest.data(), length);
}

bool SameHash(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads a.size() bytes of both, so the sizes must match first.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace PlayerKey
