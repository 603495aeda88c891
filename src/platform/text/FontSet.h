#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A Latin/Cyrillic font with a Japanese fallback, picked glyph by glyph: the text
// library draws a string with one font only, so a mixed string is cut into runs
// and each run is drawn with the font that has its glyphs.
class FontSet final {
 public:
  struct Files {
    std::filesystem::path primary;   // DejaVu Sans
    std::filesystem::path fallback;  // a Japanese gothic
  };
  // Asks fontconfig (the fc-match tool) and falls back to the usual Debian paths.
  // The answer is kept for the process: it forks a program.
  static const Files& Discover();

  // Opens the files. A missing font is reported with one warning line per process
  // and distinct problem; the set then draws what it still can.
  explicit FontSet(const Files& files);
  // Forgets which problems were reported, so a new session (each test) hears them again.
  static void ResetClassWideState();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool hasPrimary() const;
  bool hasFallback() const;

  struct Run {
    std::string text;  // UTF-8
    bool fallback = false;
    bool operator==(const Run&) const = default;
  };
  // Invalid UTF-8 becomes U+FFFD. Without the fallback font everything is one run.
  std::vector<Run> SplitRuns(std::string_view utf8) const;

  // Coverage (0..255) of the rendered text, row by row; '\n' starts a new line.
  struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
  };
  // An empty mask without the primary font or for blank text.
  Mask Render(std::string_view utf8, int pixelSize);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
