#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapeBatch.h"

// Translucent or shaded shapes that come back unchanged frame after frame (the
// race's gauges and buttons, the menu's backdrop) drawn from a texture. Each
// translucent triangle costs SDL's software renderer a scratch surface and a blend
// of its whole bounding box, a gradient four divisions a pixel; a finished layer
// costs one blend per pixel. The second frame that the same
// triangles ask to be drawn (the same to the bit, moved by whole pixels at most),
// they are drawn once over black and once over white in a scratch target of their
// size: the two give each pixel's coverage and colour, the layer's texture, which
// one blended copy then puts on the screen in their place.
class ShapeLayerCache final {
 public:
  explicit ShapeLayerCache(NativeRenderer renderer);
  ~ShapeLayerCache();
  ShapeLayerCache(const ShapeLayerCache&) = delete;
  ShapeLayerCache& operator=(const ShapeLayerCache&) = delete;

  // Draws the batch from its layer and returns true; false leaves the drawing to
  // the caller: the first time it is seen, when nothing of it is on the target, or
  // when it is all flat and opaque (drawing it is as cheap as a copy).
  bool Draw(const ShapeBatch& shapes);
  // Call once a frame: layers unused for a while are let go.
  void EndFrame();

  // How many layers are kept (for tests).
  int layers() const;

 private:
  struct Key {
    std::vector<float> positions;
    std::vector<std::uint32_t> colors;
    std::vector<int> indices;
    bool operator==(const Key&) const = default;
  };
  struct Layer {
    Key key;
    void* texture = nullptr;  // SDL_Texture, once built
    int width = 0;
    int height = 0;
    int firstSeen = 0;
    int lastUsed = 0;
  };
  void Build(Layer& layer, const ShapeBatch& shapes, Vec2 origin);

  void* renderer_;  // SDL_Renderer
  std::unordered_map<std::uint64_t, Layer> layers_;
  int frame_ = 0;
};
