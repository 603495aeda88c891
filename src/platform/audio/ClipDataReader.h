#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/audio/ClipDescription.h"

// Reads the sound data (data/audio/clips.json). Bad data never stops the game: a
// clip that cannot be made (no name, an unknown wave, a voice that is not an
// object) is left out with a warning naming it, and an unknown member only warns.
class ClipDataReader final {
 public:
  struct Result {
    int sampleRate = 22050;
    std::vector<ClipDescription> clips;
  };

  static Result Parse(std::string_view text, std::string_view sourceName = "clips.json");
  // An unreadable file gives no clips and a warning.
  static Result ReadFile(const std::filesystem::path& path);
};
