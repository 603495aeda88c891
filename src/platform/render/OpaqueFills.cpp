/*
 * Paints opaque pixel rectangles by copying rows out of small textures, one for each combination
 * of two colours and a gradient height, rebuilt taller when more rows are asked for. Wide flat
 * rectangles skip the textures and are filled directly. Each use stamps its entry with the frame
 * counter; EndFrame moves that counter on and destroys what has gone unused, so without that call
 * nothing is let go before the destructor.
 */
#include "platform/render/OpaqueFills.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Columns of each texture: wider rectangles are drawn in pieces (flat ones are
// filled, which costs as little as a copy once a row is this wide).
constexpr int kTextureWidth = 64;
// Frames a texture is kept without being used (colours change as the sun sets).
constexpr int kKeepFrames = 30;

SDL_Renderer* Native(void* renderer) { return static_cast<SDL_Renderer*>(renderer); }

}  // namespace

OpaqueFills::OpaqueFills(NativeRenderer renderer) : renderer_(renderer.Get<SDL_Renderer>()) {}

OpaqueFills::~OpaqueFills() {
  for (auto& [key, texture] : textures_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture.texture));
}

const OpaqueFills::Texture* OpaqueFills::TextureFor(const Key& key, int rows) {
  Texture& entry = textures_[key];
  entry.lastUsed = frame_;
  // Row n has the same colour however tall the texture is, so a taller one serves shorter
  // requests.
  if (entry.texture && entry.rows >= rows) return &entry;
  if (entry.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(entry.texture));
  // Cleared before a creation that may fail, so that a failure leaves no dangling pointer and the
  // next request tries again.
  entry.texture = nullptr;
  // The target's own format (XRGB8888), so that a copy is a plain copy of rows.
  SDL_Texture* texture =
      SDL_CreateTexture(Native(renderer_), SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STATIC, kTextureWidth, rows);
  if (!texture) return nullptr;
  const auto& [top, bottom, gradientHeight] = key;
  std::vector<Uint32> pixels(static_cast<std::size_t>(kTextureWidth) * static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    // With a gradientHeight of 4, row 0 samples at 0.125 and row 3 at 0.875, while row 4 and
    // beyond clamp to the bottom colour. A height of 0 gives that colour throughout.
    const float t =
        gradientHeight > 0.0f ? std::clamp((static_cast<float>(row) + 0.5f) / gradientHeight, 0.0f, 1.0f) : 1.0f;
    const auto channel = [t](std::uint8_t a, std::uint8_t b) {
      return static_cast<Uint32>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    const Uint32 pixel = 0xFF000000u | (channel(top.r, bottom.r) << 16) | (channel(top.g, bottom.g) << 8) |
                         channel(top.b, bottom.b);
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * kTextureWidth, kTextureWidth, pixel);
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kTextureWidth * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  entry.texture = texture;
  entry.rows = rows;
  return &entry;
}

void OpaqueFills::Rect(int x, int y, int width, int height, Rgb color) {
  if (width <= 0 || height <= 0) return;
  if (width > kTextureWidth) {
    SDL_SetRenderDrawBlendMode(Native(renderer_), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Native(renderer_), color.r, color.g, color.b, 255);
    const SDL_Rect all{x, y, width, height};
    SDL_RenderFillRect(Native(renderer_), &all);
    SDL_SetRenderDrawBlendMode(Native(renderer_), SDL_BLENDMODE_BLEND);
    return;
  }
  Gradient(x, y, width, height, 0, color, color, 0.0f);
}

void OpaqueFills::Gradient(int x, int y, int width, int height, int firstRow, Rgb top, Rgb bottom,
                           float gradientHeight) {
  if (width <= 0 || height <= 0) return;
  if (top == bottom) gradientHeight = 0.0f;  // one texture for a colour, however it was asked for
  firstRow = std::max(0, firstRow);
  // Rows above firstRow are built too, so that texture rows and gradient rows share one numbering.
  const Texture* texture = TextureFor({top, bottom, gradientHeight}, firstRow + height);
  if (!texture) return;
  for (int left = x; left < x + width; left += kTextureWidth) {
    // A width of 150 is copied as 64, 64 and 22.
    const int piece = std::min(kTextureWidth, x + width - left);
    const SDL_Rect from{0, firstRow, piece, height};
    const SDL_Rect to{left, y, piece, height};
    SDL_RenderCopy(Native(renderer_), static_cast<SDL_Texture*>(texture->texture), &from, &to);
  }
}

void OpaqueFills::EndFrame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A texture last used in frame 10 goes when the counter reaches 41.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second.texture));
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}
