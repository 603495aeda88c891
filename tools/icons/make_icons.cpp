// Writes the desktop icons of the game from its own art: the sprite "app.icon" of
// data/art drawn at each hicolor size into OUT/hicolor/NxN/apps/sundown.png.
//   sundown-icons DATA_DIR OUT_DIR [SIZE...]
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/render/ArtLibrary.h"
#include "platform/render/SpriteImage.h"

// Returns 2 for bad arguments and 1 when an icon cannot be written. The sizes are read in full
// before any art is loaded, so a mistyped one leaves no files behind.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sundown-icons DATA_DIR OUT_DIR [SIZE...]\n";
    return 2;
  }
  const std::filesystem::path data = argv[1];
  const std::filesystem::path out = argv[2];
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) {
    const std::string_view text = argv[i];
    int size = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
    // The second test makes sure the whole argument was used: "64px" gives 64 but stops at the "p"
    // and is refused. A number too big for int is refused by the first.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
      std::cerr << "sundown-icons: not a size: " << text << "\n";
      return 2;
    }
    sizes.push_back(size);
  }
  if (sizes.empty()) sizes = {16, 24, 32, 48, 64, 128, 256, 512};

  const ArtLibrary art = ArtLibrary::Load(data / "art");
  for (const int size : sizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const auto folder = out / "hicolor" / name / "apps";
    std::filesystem::create_directories(folder);
    std::string error;
    // Stops at the first size that fails; icons written before it stay in place.
    if (!WriteSpritePng(art, "app.icon", size, folder / "sundown.png", &error)) {
      std::cerr << "sundown-icons: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
