/*
 * Converts a batch's float vertices to SDL vertices, then walks the index list and submits it in
 * runs of triangles that are either opaque or translucent. The runs go out in list order, so
 * overlapping shapes keep their stacking. The vertex vector lives in Impl and is refilled on each
 * draw, which lets its capacity be reused.
 */
#include "platform/render/ShapeBatchDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/ShapeBatch.h"

struct ShapeBatchDrawer::Impl {
  SDL_Renderer* renderer;
  std::vector<SDL_Vertex> vertices;
};

ShapeBatchDrawer::ShapeBatchDrawer(NativeRenderer renderer)
    : impl_(std::make_unique<Impl>(Impl{renderer.Get<SDL_Renderer>(), {}})) {}

ShapeBatchDrawer::~ShapeBatchDrawer() = default;

void ShapeBatchDrawer::Draw(const ShapeBatch& batch, Vec2 shift) {
  if (batch.empty()) return;
  SDL_Renderer* renderer = impl_->renderer;
  std::vector<SDL_Vertex>& vertices = impl_->vertices;
  vertices.clear();
  vertices.reserve(batch.vertices().size());
  const auto byte = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  for (const ShapeBatch::Vertex& v : batch.vertices()) {
    vertices.push_back({{v.position.x + shift.x, v.position.y + shift.y},
                        {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)},
                        {0.0f, 0.0f}});
  }
  const std::vector<int>& indices = batch.indices();
  // Tests the rounded bytes, not the floats: an alpha of 0.999 becomes 255 and counts as opaque.
  const auto opaque = [&](std::size_t triangle) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (vertices[static_cast<std::size_t>(indices[triangle + k])].color.a != 255) return false;
    }
    return true;
  };
  std::size_t start = 0;
  while (start < indices.size()) {
    const bool solid = opaque(start);
    // Opaque, opaque, translucent gives the runs [0, 6) and [6, 9).
    std::size_t end = start + 3;
    while (end < indices.size() && opaque(end) == solid) end += 3;
    SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data() + start,
                       static_cast<int>(end - start));
    start = end;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}
