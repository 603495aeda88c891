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
  // ratio so that metres stay square. Empty: what the scene's camera sees, else every
  // active object (see DebugViewRect).
  std::optional<WorldRect> view;
  // Empty: found through fontconfig, else the usual Debian paths.
  std::filesystem::path primaryFont;
  std::filesystem::path fallbackFont;
};

// The world rectangle a screenshot with these options shows, exactly filling the
// image. Without a usable options.view: the view of the scene's main camera (centred
// on its object, orthographicSize units from the centre to the top edge). Without a
// camera either: every active world object's position with a margin, at least
// 20 x 11.25 units, centred on the objects (on the origin when there are none); UI
// objects under a Canvas are placed in pixels and take no part.
WorldRect DebugViewRect(const Scene& scene, const DebugViewOptions& options);

// Draws the scene as a player would look at it, without a window or a video device,
// and writes a PNG. Back to front:
//   - sky and sprites (a rectangle of each sprite's bounds in its colour, by sorting order);
//   - a metre grid;
//   - every active collider in world space: static, kinematic, dynamic and "Car"-tagged
//     bodies filled in colours of their own, circles with a radius line that turns with
//     the object, chains as thick lines, triggers as outlines only (named);
//   - a cross at each other world object (not at the viewing camera, nor at grouping
//     objects with no components of their own), named when it has no parent or carries
//     a Text, and world Text labels;
//   - the UI under each Canvas in screen space, placed as the game places it (UiLayout:
//     the 1280 x 720 reference scaled to the image, anchored elements at their edge of
//     this image): images as tinted rectangles (an image on an image as a needle turned with
//     its transform), sliders filled to their value, buttons captioned with their
//     object's name, Text labels in their colour.
// Inactive objects and disabled components are not drawn. The same scene and options
// give the same bytes. A missing font draws no text but still writes the image. On
// failure returns false and, when error is not null, says why.
bool SaveDebugScreenshot(const Scene& scene, const std::filesystem::path& file, const DebugViewOptions& options,
                         std::string* error);
bool SaveDebugScreenshot(const Scene& scene, const std::filesystem::path& file, std::string* error);
