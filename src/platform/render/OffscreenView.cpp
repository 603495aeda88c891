/*
 * Keeps one SDL surface, its software renderer and a SceneRenderer alive across frames.
 * Construction makes them in that order and stops at the first failure, leaving the later ones
 * empty; the bool operator tests the last. Render draws and presents into the surface, which
 * Pixels and SavePng then read.
 */
#include "platform/render/OffscreenView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <optional>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ImageFile.h"

struct OffscreenView::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::optional<SceneRenderer> painter;

  // Teardown runs against the order of creation, since the painter uses the renderer and the
  // renderer draws into the surface.
  ~Impl() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

OffscreenView::OffscreenView(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
  if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  if (impl_->renderer) impl_->painter.emplace(NativeRenderer::Wrap(impl_->renderer), ArtLibrary::Default());
}

OffscreenView::~OffscreenView() = default;

OffscreenView::operator bool() const { return impl_->painter.has_value(); }

void OffscreenView::Render(const Scene& scene, RenderOptions options) {
  if (!impl_->painter) return;
  // The caller's size is overwritten in the local copy of the options, so a frame always matches
  // the surface.
  options.width = impl_->surface->w;
  options.height = impl_->surface->h;
  impl_->painter->Render(scene, options);
  SDL_RenderPresent(impl_->renderer);
}

// Wraps a null pointer when creation failed, so test the view first.
NativeRenderer OffscreenView::renderer() const { return NativeRenderer::Wrap(impl_->renderer); }

RenderedFrame OffscreenView::Pixels() const {
  RenderedFrame frame;
  if (!impl_->surface) return frame;
  frame.width = impl_->surface->w;
  frame.height = impl_->surface->h;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  for (int row = 0; row < frame.height; ++row) {
    // Rows are stepped by pitch, which counts bytes and may exceed width times 4 through padding;
    // the result is packed without it.
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(impl_->surface->pixels) +
                                                             row * impl_->surface->pitch);
    for (int col = 0; col < frame.width; ++col) {
      // The top byte of XRGB carries no colour, so it is cleared to let equal pictures compare
      // equal.
      frame.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width) + col] = src[col] & 0x00FFFFFFu;
    }
  }
  return frame;
}

bool OffscreenView::SavePng(const std::filesystem::path& file, std::string* error) const {
  if (!impl_->surface) {
    if (error) *error = "no target to save";
    return false;
  }
  return WriteSurfacePng(file, impl_->surface, error);
}
