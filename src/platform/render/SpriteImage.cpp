/*
 * Renders one named sprite to a PNG file. The sprite's shapes become triangles in a batch, a
 * software renderer rasterises them onto an oversized transparent surface, and that surface is
 * halved until it has the requested side and can be saved. Each failure ends the work with false
 * and, if the caller gave a string, a message. The surfaces and the renderer are held by owning
 * pointers, so early returns release them too.
 */
#include "platform/render/SpriteImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ShapeBatch.h"

namespace {

constexpr int kSupersampling = 4;  // drawn at 4x, then halved twice
// Limits the finished side. At 2048 the drawing surface is 8192 square, which is 256 MiB at four
// bytes a pixel.
constexpr int kMaxPixels = 2048;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// Appends SDL's last error, so call it straight after the failing call, before another SDL call
// can replace that text. The constant false lets callers return its result directly.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message) + ": " + SDL_GetError();
  return false;
}

SurfacePtr NewSurface(int side) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
}

// The sprite's unit box (-0.5..0.5, y up) over the whole square.
void AddShapes(ShapeBatch& batch, const ArtLibrary::Sprite& sprite, int side) {
  const float scale = static_cast<float>(side);
  // Flips y, because pixel rows count downwards. With a side of 256, (-0.5, 0.5) maps to (0, 0)
  // and (0.5, -0.5) to (256, 256).
  const auto toPixels = [scale](Vec2 unit) { return Vec2{(unit.x + 0.5f) * scale, (0.5f - unit.y) * scale}; };
  using Kind = ArtLibrary::Shape::Kind;
  for (const ArtLibrary::Shape& shape : sprite.shapes) {
    std::vector<Vec2> points;
    for (const Vec2 p : shape.points) points.push_back(toPixels(p));
    if (shape.kind == Kind::Circle) {
      batch.Circle(toPixels(shape.center), shape.radius * scale, shape.color);
    } else if (shape.kind == Kind::Line) {
      batch.Line(points, shape.width * scale, shape.color);
    } else if (shape.bottomColor) {
      // The gradient runs vertically between the shape's own lowest and highest points, not across
      // the whole sprite box.
      float low = shape.points.empty() ? 0.0f : shape.points.front().y;
      float high = low;
      for (const Vec2 p : shape.points) low = std::min(low, p.y), high = std::max(high, p.y);
      std::vector<ShapeBatch::Vertex> outline;
      for (const Vec2 p : shape.points) {
        // 0 at the lowest point (bottomColor), 1 at the highest (color). An outline with no height
        // takes the top colour instead of dividing by zero.
        const float t = high > low ? (p.y - low) / (high - low) : 1.0f;
        const Color& b = *shape.bottomColor;
        const Color& c = shape.color;
        outline.push_back({toPixels(p), {b.r + (c.r - b.r) * t, b.g + (c.g - b.g) * t, b.b + (c.b - b.b) * t,
                                         b.a + (c.a - b.a) * t}});
      }
      batch.ConvexGradient(outline);
    } else {
      batch.Polygon(points, shape.color);
    }
  }
}

bool Draw(SDL_Renderer* renderer, const ShapeBatch& batch) {
  std::vector<SDL_Vertex> vertices;
  for (const ShapeBatch::Vertex& v : batch.vertices()) {
    const auto byte = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    vertices.push_back({{v.position.x, v.position.y},
                        {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)},
                        {0.0f, 0.0f}});
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                            batch.indices().data(), static_cast<int>(batch.indices().size())) == 0;
}

// Half the side, each pixel the mean of a 2x2 block (alpha-weighted colour), so
// edges fade into the transparent background instead of darkening.
SurfacePtr Halve(const SDL_Surface& source) {
  const int side = source.w / 2;
  SurfacePtr half = NewSurface(side);
  if (!half) return nullptr;
  // The pitch counts bytes and may include row padding, so a quarter of it, not the width, is the
  // step between rows in pixels.
  const auto pixel = [&source](int x, int y) {
    return static_cast<const Uint32*>(source.pixels)[y * (source.pitch / 4) + x];
  };
  auto* out = static_cast<Uint32*>(half->pixels);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Sums over the block, with colours weighted by alpha. One opaque pixel with red 255 beside
      // three transparent ones gives a = 1 and r = 255: the result keeps red at 255 and gets alpha
      // 64 (63.75 rounded).
      double a = 0, r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const Uint32 p = pixel(2 * x + dx, 2 * y + dy);
          const double alpha = (p >> 24) / 255.0;
          a += alpha;
          r += alpha * ((p >> 16) & 0xFF);
          g += alpha * ((p >> 8) & 0xFF);
          b += alpha * (p & 0xFF);
        }
      }
      // Divides by the summed alpha to undo the weighting; a fully transparent block has none and
      // gets colour 0.
      const auto channel = [a](double sum) { return static_cast<Uint32>(a > 0 ? std::lround(sum / a) : 0); };
      out[y * (half->pitch / 4) + x] =
          (static_cast<Uint32>(std::lround(a / 4 * 255)) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
  return half;
}

}  // namespace

bool WriteSpritePng(const ArtLibrary& art, std::string_view name, int pixels, const std::filesystem::path& file,
                    std::string* error) {
  const ArtLibrary::Sprite* sprite = art.FindSprite(name);
  if (!sprite) {
    if (error) *error = "no sprite named " + std::string(name) + " in the art";
    return false;
  }
  // Checked before the multiplication below, so the enlarged side stays within 4 to 8192.
  if (pixels < 1 || pixels > kMaxPixels) {
    if (error) *error = "image size " + std::to_string(pixels) + " is out of range (1.." + std::to_string(kMaxPixels) + ")";
    return false;
  }
  const int side = pixels * kSupersampling;
  SurfacePtr surface = NewSurface(side);
  if (!surface) return Fail(error, "cannot create the image surface");
  {
    // The renderer draws into the surface without owning it, so this block ends its life before
    // the loop below replaces and frees that surface.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Fail(error, "cannot create the software renderer");
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0);
    SDL_RenderClear(renderer.get());
    ShapeBatch batch(side, side);
    AddShapes(batch, *sprite, side);
    if (!Draw(renderer.get(), batch)) return Fail(error, "cannot draw the sprite");
    // SDL may queue drawing commands; presenting carries them out, so the pixels are complete
    // before they are read.
    SDL_RenderPresent(renderer.get());
  }
  // For 64 pixels the side goes 256, 128, 64. This lands on the requested size only while
  // kSupersampling is a power of two: a factor of 3 would go 192, 96, 48.
  while (surface->w > pixels) {
    surface = Halve(*surface);
    if (!surface) return Fail(error, "cannot create the image surface");
  }
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) return Fail(error, "cannot write " + file.string());
  return true;
}
