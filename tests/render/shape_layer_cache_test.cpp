#include "platform/render/ShapeLayerCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "PixelStats.h"
#include "platform/render/OffscreenView.h"
#include "platform/render/ShapeBatchDrawer.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Stripes of opaque colours under everything, so that what shows through a
// translucent shape differs from pixel to pixel.
void DrawBackground(const OffscreenView& view) {
  ShapeBatch batch(kWidth, kHeight);
  for (int i = 0; i < 8; ++i) {
    const float x = static_cast<float>(i * kWidth / 8);
    batch.Polygon({{x, 0.0f}, {x + kWidth / 8.0f, 0.0f}, {x + kWidth / 8.0f, kHeight}, {x, kHeight}},
                  Color{0.1f * i, 1.0f - 0.1f * i, 0.5f, 1.0f});
  }
  ShapeBatchDrawer(view.renderer()).Draw(batch);
}

// A gauge-like face: a translucent disc, a translucent ring over it, an opaque dot.
ShapeBatch Face(Vec2 at, float alpha = 0.55f) {
  ShapeBatch batch(kWidth, kHeight);
  batch.Circle(at, 30.3f, Color{0.05f, 0.07f, 0.12f, alpha});
  batch.Circle(at + Vec2{0.4f, 0.2f}, 24.7f, Color{0.9f, 0.8f, 0.2f, 0.35f});
  batch.Polygon({at + Vec2{-4.2f, -4.6f}, at + Vec2{5.1f, -4.6f}, at + Vec2{5.1f, 4.3f}}, Color{1.0f, 0.1f, 0.1f, 1.0f});
  return batch;
}

int LargestDifference(const RenderedFrame& a, const RenderedFrame& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    largest = std::max({largest, std::abs(PixelStats::R(a.pixels[i]) - PixelStats::R(b.pixels[i])),
                        std::abs(PixelStats::G(a.pixels[i]) - PixelStats::G(b.pixels[i])),
                        std::abs(PixelStats::B(a.pixels[i]) - PixelStats::B(b.pixels[i]))});
  }
  return largest;
}

RenderedFrame Direct(const ShapeBatch& shapes) {
  const OffscreenView view(kWidth, kHeight);
  DrawBackground(view);
  ShapeBatchDrawer(view.renderer()).Draw(shapes);
  return view.Pixels();
}

}  // namespace

// From the second frame the face comes from its layer, and looks as drawn
// triangle by triangle over the stripes (SDL's rounding aside).
TEST(ShapeLayerCacheTest, ShapesSeenAgainComeFromOneLayerAndLookAsDrawnDirectly) {
  const OffscreenView view(kWidth, kHeight);
  ASSERT_TRUE(view);
  ShapeLayerCache cache(view.renderer());
  const ShapeBatch face = Face({60.25f, 50.6f});
  EXPECT_FALSE(cache.Draw(face)) << "a first sighting is the caller's to draw";
  cache.EndFrame();

  DrawBackground(view);
  ASSERT_TRUE(cache.Draw(face));
  EXPECT_EQ(cache.layers(), 1);
  const RenderedFrame direct = Direct(face);
  const RenderedFrame layered = view.Pixels();
  EXPECT_LE(LargestDifference(direct, layered), 2);
  EXPECT_GT(PixelStats::DistinctColours(layered), 12u);  // the stripes show through
  cache.EndFrame();

  // The next frame draws the same layer again.
  DrawBackground(view);
  ASSERT_TRUE(cache.Draw(face));
  EXPECT_EQ(cache.layers(), 1);
  EXPECT_EQ(LargestDifference(layered, view.Pixels()), 0);
}

// A layer reaching past an edge of the target is cut there as drawing is.
TEST(ShapeLayerCacheTest, ALayerPastAnEdgeIsCutThereAsDrawingWouldBe) {
  const Vec2 places[] = {{10.25f, 50.5f}, {80.0f, 10.75f}, {150.5f, 112.25f}, {-20.0f, -25.0f}};
  for (const Vec2 at : places) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    const OffscreenView view(kWidth, kHeight);
    ShapeLayerCache cache(view.renderer());
    const ShapeBatch face = Face(at);
    EXPECT_FALSE(cache.Draw(face));
    cache.EndFrame();
    DrawBackground(view);
    ASSERT_TRUE(cache.Draw(face));
    EXPECT_LE(LargestDifference(Direct(face), view.Pixels()), 2);
  }
}

TEST(ShapeLayerCacheTest, LeavesToTheCallerWhatItCannotKeepTheSame) {
  const OffscreenView view(kWidth, kHeight);
  ShapeLayerCache cache(view.renderer());
  struct Case {
    const char* what;
    ShapeBatch shapes;
  };
  ShapeBatch flat(kWidth, kHeight);
  flat.Circle({50.0f, 50.0f}, 20.0f, Color{0.2f, 0.3f, 0.4f, 1.0f});
  const Case cases[] = {
      {"flat and opaque", flat},
      {"off the target", Face({-80.0f, 50.0f})},
  };
  for (int frame = 0; frame < 3; ++frame) {
    for (const Case& c : cases) EXPECT_FALSE(cache.Draw(c.shapes)) << c.what << ", frame " << frame;
    cache.EndFrame();
  }
  EXPECT_EQ(cache.layers(), 0);

  // A shape that changes every frame (a window fading in) never gets a layer.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(cache.Draw(Face({80.0f, 60.0f}, 0.2f + 0.1f * frame))) << "frame " << frame;
    cache.EndFrame();
  }
  EXPECT_EQ(cache.layers(), 0);
}

// Layers not drawn for a while are let go, so a screen left behind costs nothing.
TEST(ShapeLayerCacheTest, UnusedLayersAreLetGo) {
  const OffscreenView view(kWidth, kHeight);
  ShapeLayerCache cache(view.renderer());
  const ShapeBatch face = Face({80.0f, 60.0f});
  cache.Draw(face);
  cache.EndFrame();
  ASSERT_TRUE(cache.Draw(face));
  for (int frame = 0; frame < 200 && cache.layers() > 0; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.layers(), 0);
}
