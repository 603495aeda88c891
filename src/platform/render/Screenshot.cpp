/*
 * Draws a scene into memory with SDL's software renderer and hands the pixels over as a vector or
 * as a PNG. Both entry points go through one helper, so the size limits, the pixel format and the
 * error texts are the same for each. When the helper fails it has already put the reason in
 * `error` and returns a null surface, which the callers only pass on.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ImageFile.h"

namespace {

// At this limit a square surface takes 8192 * 8192 * 4 bytes, or 256 MiB.
constexpr int kMaxSide = 8192;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns false in every case, so a bool function can report and leave in one statement; with a
// null `error` the message is dropped.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Draws into a fresh XRGB surface; the caller owns it.
SurfacePtr RenderToSurface(const Scene& scene, const RenderOptions& options, std::string* error,
                           const ParticleField* particles, const TweenClock* tweens) {
  if (options.width <= 0 || options.height <= 0 || options.width > kMaxSide || options.height > kMaxSide) {
    Fail(error, "screenshot size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " is out of range (1.." + std::to_string(kMaxSide) + " on each side)");
    return nullptr;
  }
  // XRGB, not ARGB: an alpha channel would leave see-through holes in the PNG.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!surface) {
    Fail(error, std::string("cannot create the screenshot surface: ") + SDL_GetError());
    return nullptr;
  }
  // Draws straight into the surface's memory without owning it. Declared after the surface, so it
  // is destroyed first.
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    Fail(error, std::string("cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  {
    // The inner block ends the painter while the renderer it was given still exists.
    SceneRenderer painter(NativeRenderer::Wrap(renderer.get()), ArtLibrary::Default());
    // The overload takes both states by reference, so if just one was passed an empty object fills
    // the other place.
    if (particles || tweens) {
      const ParticleField noParticles;
      const TweenClock noTweens;
      painter.Render(scene, options, particles ? *particles : noParticles, tweens ? *tweens : noTweens);
    } else {
      painter.Render(scene, options);
    }
  }
  // SDL may queue draw commands; presenting flushes them into the surface before its pixels are
  // read.
  SDL_RenderPresent(renderer.get());
  return surface;
}

}  // namespace

std::optional<RenderedFrame> RenderSceneOffscreen(const Scene& scene, const RenderOptions& options,
                                                  std::string* error, const ParticleField* particles,
                                                  const TweenClock* tweens) {
  SurfacePtr surface = RenderToSurface(scene, options, error, particles, tweens);
  if (!surface) return std::nullopt;
  RenderedFrame frame;
  frame.width = surface->w;
  frame.height = surface->h;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
  for (int row = 0; row < frame.height; ++row) {
    // The pitch is in bytes and can exceed width * 4 through padding, so rows are copied one at a
    // time.
    const auto* src = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
    std::uint32_t* dst = frame.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width);
    std::memcpy(dst, src, static_cast<std::size_t>(frame.width) * 4);
    // The top byte of XRGB has no defined value; clearing it turns 0xFF102030 into 0x00102030 and
    // keeps frames comparable.
    for (int col = 0; col < frame.width; ++col) dst[col] &= 0x00FFFFFFu;
  }
  if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
  return frame;
}

bool SaveSceneScreenshot(const Scene& scene, const std::filesystem::path& file, const RenderOptions& options,
                         std::string* error, const ParticleField* particles, const TweenClock* tweens) {
  // Checked first, so an empty name costs no rendering.
  if (file.empty()) return Fail(error, "screenshot file name is empty");
  SurfacePtr surface = RenderToSurface(scene, options, error, particles, tweens);
  if (!surface) return false;
  return WriteSurfacePng(file, surface.get(), error);
}
