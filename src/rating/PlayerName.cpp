/*
 * Turns typed bytes into code points, judges those, and writes the trimmed name back as UTF-8.
 * Check runs the steps in order: strict decoding, trimming at both ends, re-encoding, then the
 * tests for forbidden characters, emptiness and length. Because the limit counts code points and
 * not bytes, 16 three-byte letters (48 bytes) still pass.
 */
#include "rating/PlayerName.h"

#include <cstdint>
#include <vector>

namespace {

// Decodes UTF-8 strictly (no overlong forms, no surrogates, nothing past U+10FFFF).
bool Decode(std::string_view text, std::vector<std::uint32_t>& codePoints) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t point = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, point = lead & 0x07, smallest = 0x10000;
    } else {
      return false;
    }
    // A two-byte lead as the last byte gives i + 1 == size and stops here, before the loop below
    // would read past the end.
    if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // The bytes C0 AF would decode to 0x2F, below the 0x80 a two-byte form must reach; refusing
    // them leaves each character a single spelling.
    if (extra > 0 && point < smallest) return false;
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    codePoints.push_back(point);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// Shares no code point with IsForbidden, so trimming cannot hide a forbidden character: a leading
// tab is reported, not stripped.
bool IsSpace(std::uint32_t point) {
  return point == 0x20 || point == 0xA0 || point == 0x3000 || (point >= 0x2000 && point <= 0x200A);
}

bool IsForbidden(std::uint32_t point) {
  if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) return true;  // control characters
  if (point >= 0x200B && point <= 0x200F) return true;  // zero-width and direction marks
  if (point >= 0x2028 && point <= 0x202E) return true;  // line breaks and embeddings
  if (point >= 0x2060 && point <= 0x206F) return true;  // invisible operators, isolates
  return point == 0xFEFF;
}

// Expects a code point that Decode accepted; 0xE9 becomes the bytes C3 A9.
void AppendUtf8(std::uint32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

namespace PlayerName {

// `typed` must not view into `trimmed`, which is cleared before the decoding reads anything.
Problem Check(std::string_view typed, std::string& trimmed) {
  trimmed.clear();
  std::vector<std::uint32_t> points;
  if (!Decode(typed, points)) return Problem::BadCharacter;
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && IsSpace(points[first])) ++first;
  while (last > first && IsSpace(points[last - 1])) --last;
  // Filled before the tests, so a name that is too long or holds a forbidden character is still
  // returned whole; undecodable input leaves it empty.
  for (std::size_t i = first; i < last; ++i) AppendUtf8(points[i], trimmed);
  // Comes before the length test: 20 characters with a control character among them give
  // BadCharacter, not TooLong.
  for (std::size_t i = first; i < last; ++i) {
    if (IsForbidden(points[i])) return Problem::BadCharacter;
  }
  if (last == first) return Problem::Empty;
  if (last - first > static_cast<std::size_t>(kMaxCharacters)) return Problem::TooLong;
  return Problem::None;
}

}  // namespace PlayerName
