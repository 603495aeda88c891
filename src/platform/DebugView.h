#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/Vec2.h"

class Scene;

// An axis-aligned rectangle in world units (metres), y up.
struct WorldRect {
  Vec2 min;
  Vec2 max;
  bool operator==(const WorldRect&) const = default;
};

struct DebugViewOptions {
  int width = 1280;
  int height = 720;
  // The world area to show; it is widened about its centre to the image's aspect
  // ratio so that metres stay square. Empty: fit every active object (see DebugViewRect).
  std::optional<WorldRect> view;
  // Empty: found through fontconfig, else the usual Debian paths.
  std::filesystem::path primaryFont;
  std::filesystem::path fallbackFont;
};

// The world rectangle a screenshot with these options shows, exactly filling the
// image. Without a usable options.view: every active object's position with a
// margin, at least 20 x 11.25 units, centred on the objects (on the origin when
// there are none).
WorldRect DebugViewRect(const Scene& scene, const DebugViewOptions& options);

// Draws the scene without a window or a video device (sky, metre grid, a cross and
// the name at every active object, the text of every active Text label) and writes
// a PNG. The same scene and options give the same bytes. A missing font draws no
// text but still writes the image. On failure returns false and, when error is not
// null, says why.
bool SaveDebugScreenshot(const Scene& scene, const std::filesystem::path& file, const DebugViewOptions& options,
                         std::string* error);
bool SaveDebugScreenshot(const Scene& scene, const std::filesystem::path& file, std::string* error);
