#pragma once

#include <memory>

#include "common/Vec2.h"
#include "platform/render/SceneRenderer.h"

class ShapeBatch;

// Hands a ShapeBatch's triangles to an SDL renderer in as few geometry calls as
// keep their order: runs of opaque triangles unblended (the software renderer
// blends through a scratch surface per triangle, and an opaque one looks the same
// without it), the translucent ones between them blended.
class ShapeBatchDrawer final {
 public:
  explicit ShapeBatchDrawer(NativeRenderer renderer);
  ~ShapeBatchDrawer();
  ShapeBatchDrawer(const ShapeBatchDrawer&) = delete;
  ShapeBatchDrawer& operator=(const ShapeBatchDrawer&) = delete;

  // Draws the batch, `shift` (whole pixels) added to every position; the caller
  // clears it. Leaves the renderer blending.
  void Draw(const ShapeBatch& batch, Vec2 shift = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
