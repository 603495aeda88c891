#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/render/SceneRenderer.h"

// Opaque upright rectangles of whole pixels, flat or with rows of a vertical
// gradient, drawn by copying rows from textures kept for their colours. SDL's
// software renderer fills a rectangle at some tens of nanoseconds a row, so the
// tall narrow strips that silhouettes and the ground are cut into cost more in
// rows than in pixels that way; a copy of the same rows costs a few nanoseconds.
class OpaqueFills final {
 public:
  struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    auto operator<=>(const Rgb&) const = default;
  };

  explicit OpaqueFills(NativeRenderer renderer);
  ~OpaqueFills();
  OpaqueFills(const OpaqueFills&) = delete;
  OpaqueFills& operator=(const OpaqueFills&) = delete;

  // Pixels [x, x + width) x [y, y + height), cut to the target by the caller.
  void Rect(int x, int y, int width, int height, Rgb color);
  // The same filled with rows of a gradient from `top` to `bottom` over
  // `gradientHeight` rows (each row the colour at its centre), then `bottom`:
  // row `firstRow` of it lands on y.
  void Gradient(int x, int y, int width, int height, int firstRow, Rgb top, Rgb bottom, float gradientHeight);
  // Call once a frame: textures unused for a while are let go.
  void EndFrame();

 private:
  struct Texture {
    void* texture = nullptr;  // SDL_Texture
    int rows = 0;
    int lastUsed = 0;
  };
  using Key = std::tuple<Rgb, Rgb, float>;
  const Texture* TextureFor(const Key& key, int rows);

  void* renderer_;  // SDL_Renderer
  std::map<Key, Texture> textures_;
  int frame_ = 0;
};
