#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/SceneRenderer.h"

class Scene;

// A frame rendered offscreen: the software renderer on an XRGB8888 surface, which
// gives the same bytes from run to run and needs no window or video device.
struct RenderedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row from the top
};

// Renders the scene as the window would. `particles` and `tweens` carry the state of
// earlier frames (a running game's); without them the frame has no particles and
// every clip shows its end. nullopt (and a reason in `error`) when the size is out
// of range or SDL cannot make the surface.
std::optional<RenderedFrame> RenderSceneOffscreen(const Scene& scene, const RenderOptions& options,
                                                  std::string* error, const ParticleField* particles = nullptr,
                                                  const TweenClock* tweens = nullptr);

// The same frame written as a PNG.
bool SaveSceneScreenshot(const Scene& scene, const std::filesystem::path& file, const RenderOptions& options,
                         std::string* error, const ParticleField* particles = nullptr,
                         const TweenClock* tweens = nullptr);
