#include "platform/render/ShapeLayerCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "common/FloatBits.h"
#include "platform/render/ShapeBatchDrawer.h"

namespace {

// Frames a layer is kept without being drawn.
constexpr int kKeepFrames = 60;

std::uint32_t Byte(float c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

std::uint64_t Mix(std::uint64_t hash, std::uint32_t value) { return (hash ^ value) * 0x100000001b3ull; }

}  // namespace

ShapeLayerCache::ShapeLayerCache(NativeRenderer renderer) : renderer_(renderer.Get<SDL_Renderer>()) {}

ShapeLayerCache::~ShapeLayerCache() {
  for (auto& [hash, layer] : layers_) {
    if (layer.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(layer.texture));
  }
}

int ShapeLayerCache::layers() const {
  int built = 0;
  for (const auto& [hash, layer] : layers_) built += layer.texture ? 1 : 0;
  return built;
}

bool ShapeLayerCache::Draw(const ShapeBatch& shapes) {
  if (shapes.empty()) return false;
  int targetWidth = 0;
  int targetHeight = 0;
  SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &targetWidth, &targetHeight);
  float left = shapes.vertices().front().position.x, right = left;
  float top = shapes.vertices().front().position.y, bottom = top;
  bool translucent = false;
  for (const ShapeBatch::Vertex& v : shapes.vertices()) {
    left = std::min(left, v.position.x), right = std::max(right, v.position.x);
    top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    translucent = translucent || Byte(v.color.a) < 255;
  }
  // Gradients cost the software renderer four divisions a pixel: worth a layer too.
  bool shaded = false;
  const std::vector<int>& indices = shapes.indices();
  for (std::size_t i = 0; i + 2 < indices.size() && !shaded; i += 3) {
    const Color& a = shapes.vertices()[static_cast<std::size_t>(indices[i])].color;
    shaded = !(a == shapes.vertices()[static_cast<std::size_t>(indices[i + 1])].color) ||
             !(a == shapes.vertices()[static_cast<std::size_t>(indices[i + 2])].color);
  }
  if ((!translucent && !shaded) || left >= static_cast<float>(targetWidth) ||
      top >= static_cast<float>(targetHeight) || right < 0.0f || bottom < 0.0f) {
    return false;
  }
  // Drawn shifted to the layer's origin, the corners land on the same pixels
  // where SDL's truncation to whole pixels is a floor, from the target's top left
  // on; shapes that reach past the left or top edge keep the target's own origin
  // on that side (and the pixels there, as the screen does, are cut).
  const Vec2 origin{left < 0.0f ? 0.0f : std::floor(left), top < 0.0f ? 0.0f : std::floor(top)};
  Key key;
  key.positions.reserve(shapes.vertices().size() * 2);
  key.colors.reserve(shapes.vertices().size());
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const ShapeBatch::Vertex& v : shapes.vertices()) {
    // Exact: a float less a whole number of pixels not above it loses nothing.
    key.positions.push_back(v.position.x - origin.x);
    key.positions.push_back(v.position.y - origin.y);
    key.colors.push_back(Byte(v.color.r) | Byte(v.color.g) << 8 | Byte(v.color.b) << 16 | Byte(v.color.a) << 24);
    hash = Mix(Mix(Mix(hash, FloatBits(key.positions[key.positions.size() - 2])),
                   FloatBits(key.positions.back())),
               key.colors.back());
  }
  key.indices = shapes.indices();
  for (const int index : key.indices) hash = Mix(hash, static_cast<std::uint32_t>(index));

  Layer& layer = layers_[hash];
  if (!(layer.key == key)) {
    if (layer.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(layer.texture));
    layer = Layer{};
    layer.key = std::move(key);
    layer.firstSeen = frame_;
  }
  layer.lastUsed = frame_;
  if (!layer.texture && layer.firstSeen < frame_) Build(layer, shapes, origin);
  if (!layer.texture) return false;
  const SDL_Rect at{static_cast<int>(origin.x), static_cast<int>(origin.y), layer.width, layer.height};
  SDL_RenderCopy(static_cast<SDL_Renderer*>(renderer_), static_cast<SDL_Texture*>(layer.texture), nullptr, &at);
  return true;
}

void ShapeLayerCache::Build(Layer& layer, const ShapeBatch& shapes, Vec2 origin) {
  float right = 0.0f;
  float bottom = 0.0f;
  for (const ShapeBatch::Vertex& v : shapes.vertices()) {
    right = std::max(right, v.position.x - origin.x);
    bottom = std::max(bottom, v.position.y - origin.y);
  }
  int targetWidth = 0;
  int targetHeight = 0;
  SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &targetWidth, &targetHeight);
  // Past the target's right and bottom edges nothing would be seen.
  const int width = std::min(static_cast<int>(std::ceil(right)) + 1, targetWidth - static_cast<int>(origin.x));
  const int height = std::min(static_cast<int>(std::ceil(bottom)) + 1, targetHeight - static_cast<int>(origin.y));
  if (width <= 0 || height <= 0) return;
  // The same triangles over black and over white, as the screen's renderer draws them.
  std::vector<Uint32> over[2];
  for (int pass = 0; pass < 2; ++pass) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* scratch = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (scratch) {
      const Uint8 ground = pass == 0 ? 0 : 255;
      SDL_SetRenderDrawColor(scratch, ground, ground, ground, 255);
      SDL_RenderClear(scratch);
      ShapeBatchDrawer(NativeRenderer::Wrap(scratch)).Draw(shapes, {-origin.x, -origin.y});
      SDL_RenderFlush(scratch);
      over[pass].resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        std::copy_n(row, width, over[pass].begin() + static_cast<std::ptrdiff_t>(y) * width);
      }
      SDL_DestroyRenderer(scratch);
    }
    if (surface) SDL_FreeSurface(surface);
    if (over[pass].empty()) return;
  }
  // Over black a pixel is its colour times its coverage; over white that plus
  // what shows through: the difference is the coverage.
  std::vector<Uint32> pixels(over[0].size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    int cover = 0;
    int channel[3];
    for (int c = 0; c < 3; ++c) {
      const int dark = static_cast<int>((over[0][i] >> (8 * c)) & 0xFF);
      const int light = static_cast<int>((over[1][i] >> (8 * c)) & 0xFF);
      cover += 255 - std::max(0, light - dark);
      channel[c] = dark;
    }
    const int alpha = (cover + 1) / 3;
    if (alpha <= 0) continue;
    Uint32 pixel = static_cast<Uint32>(alpha) << 24;
    for (int c = 0; c < 3; ++c) {
      pixel |= static_cast<Uint32>(std::min(255, (channel[c] * 255 + alpha / 2) / alpha)) << (8 * c);
    }
    pixels[i] = pixel;
  }
  SDL_Texture* texture = SDL_CreateTexture(static_cast<SDL_Renderer*>(renderer_), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  layer.texture = texture;
  layer.width = width;
  layer.height = height;
}

void ShapeLayerCache::EndFrame() {
  ++frame_;
  for (auto it = layers_.begin(); it != layers_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(it->second.texture));
      it = layers_.erase(it);
    } else {
      ++it;
    }
  }
}
