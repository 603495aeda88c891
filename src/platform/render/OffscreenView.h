#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Screenshot.h"

class Scene;

// A software target of a fixed size kept from frame to frame with its renderer,
// as the window keeps its own: what the renderer keeps between frames (text
// textures, the layers of shapes that stay as they were) is used as in the window,
// which a fresh screenshot never shows. For tests and benchmarks.
class OffscreenView final {
 public:
  OffscreenView(int width, int height);
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  // False when SDL could not make the target.
  explicit operator bool() const;
  // Draws one frame (options.width and height are the view's).
  void Render(const Scene& scene, RenderOptions options);
  // The target's renderer, to draw into it without a scene.
  NativeRenderer renderer() const;
  // What the target holds now.
  RenderedFrame Pixels() const;
  bool SavePng(const std::filesystem::path& file, std::string* error) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
