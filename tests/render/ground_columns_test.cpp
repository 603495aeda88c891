#include "platform/render/GroundColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr float kDepth = 40.0f;

// The surface's height at a column's centre, from the line's segments (the lowest
// where the line passes over a column twice); NaN where it does not pass.
float SurfaceAt(const std::vector<Vec2>& line, float x) {
  float found = std::nanf("");
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    Vec2 p = line[i];
    Vec2 q = line[i + 1];
    if (q.x < p.x) std::swap(p, q);
    if (!(x >= p.x && x < q.x)) continue;
    const float y = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
    found = std::isnan(found) ? y : std::max(found, y);
  }
  return found;
}

struct Pixel {
  int layers = 0;
  int gradientRow = -1;  // -1: deep
};

std::vector<Pixel> Paint(const GroundColumns::Cut& cut) {
  std::vector<Pixel> grid(static_cast<std::size_t>(kWidth * kHeight));
  for (const GroundColumns::Strip& s : cut.strips) {
    EXPECT_LE(s.firstRow + s.height, cut.rowsUsed);
    for (int y = s.y; y < s.y + s.height; ++y) {
      for (int x = s.x; x < s.x + s.width; ++x) {
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << "," << y;
        Pixel& p = grid[static_cast<std::size_t>(y * kWidth + x)];
        ++p.layers;
        p.gradientRow = s.firstRow + (y - s.y);
      }
    }
  }
  for (const GroundColumns::Rect& r : cut.deep) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << "," << y;
        Pixel& p = grid[static_cast<std::size_t>(y * kWidth + x)];
        ++p.layers;
        p.gradientRow = -1;
      }
    }
  }
  return grid;
}

struct Case {
  std::string name;
  std::vector<Vec2> line;
};

}  // namespace

// Under every kind of line, each column the line passes over is ground from its
// surface (within a pixel) down to the bottom edge, once, with the gradient's row
// at most a pixel off its depth below the surface, and nothing above the line.
TEST(GroundColumnsTest, EveryColumnUnderTheLineIsGroundFromItsSurfaceDownWithTheRightGradientRow) {
  const std::vector<Case> cases{
      {"flat", {{-10.0f, 80.3f}, {330.0f, 80.3f}}},
      {"gentle slopes with a peak", {{-5.0f, 120.0f}, {100.0f, 90.4f}, {180.0f, 130.7f}, {330.0f, 60.0f}}},
      {"steep", {{20.0f, 20.0f}, {60.0f, 150.0f}, {90.0f, 40.0f}}},
      {"runs right to left", {{300.0f, 50.0f}, {150.0f, 70.0f}, {10.0f, 65.0f}}},
      {"above the top edge", {{0.0f, -300.0f}, {320.0f, -280.0f}}},
      {"crosses the top edge", {{0.0f, -60.0f}, {320.0f, 90.0f}}},
      {"below the bottom edge on the right", {{0.0f, 150.0f}, {320.0f, 260.0f}}},
      {"starts on the screen", {{120.0f, 100.0f}, {200.0f, 110.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GroundColumns::Cut cut = GroundColumns::Under(c.line, kDepth, kWidth, kHeight);
    const std::vector<Pixel> grid = Paint(cut);
    for (int x = 0; x < kWidth; ++x) {
      const float surface = SurfaceAt(c.line, static_cast<float>(x) + 0.5f);
      for (int y = 0; y < kHeight; ++y) {
        const Pixel& p = grid[static_cast<std::size_t>(y * kWidth + x)];
        const float below = static_cast<float>(y) + 0.5f - surface;
        if (std::isnan(surface) || below < -1.5f) {
          ASSERT_EQ(p.layers, 0) << "sky at " << x << "," << y;
        } else if (below > 1.5f) {
          ASSERT_EQ(p.layers, 1) << "ground at " << x << "," << y;
          // Deep pixels are past the gradient; gradient rows follow the depth.
          if (p.gradientRow < 0) {
            ASSERT_GE(below, kDepth - 1.5f) << x << "," << y;
          } else if (p.gradientRow <= kDepth) {
            ASSERT_NEAR(static_cast<float>(p.gradientRow), below, 1.5f) << x << "," << y;
          }
        } else {
          ASSERT_LE(p.layers, 1) << x << "," << y;
        }
      }
    }
  }
}

// A flat road is a few wide strips and one rectangle below, not a strip a column.
TEST(GroundColumnsTest, AFlatRoadTakesWideStrips) {
  const GroundColumns::Cut cut = GroundColumns::Under({{0.0f, 50.0f}, {320.0f, 50.0f}}, kDepth, kWidth, kHeight);
  EXPECT_EQ(cut.strips.size(), static_cast<std::size_t>(kWidth / GroundColumns::kWidestStrip));
  ASSERT_EQ(cut.deep.size(), 1u);
  EXPECT_EQ(cut.deep[0].width, kWidth);
  EXPECT_EQ(cut.deep[0].y + cut.deep[0].height, kHeight);
}

TEST(GroundColumnsTest, NothingFromBrokenInput) {
  EXPECT_TRUE(GroundColumns::Under({}, kDepth, kWidth, kHeight).strips.empty());
  EXPECT_TRUE(GroundColumns::Under({{10.0f, 10.0f}}, kDepth, kWidth, kHeight).strips.empty());
  EXPECT_TRUE(GroundColumns::Under({{10.0f, 10.0f}, {10.0f, 90.0f}}, kDepth, kWidth, kHeight).strips.empty());
  EXPECT_TRUE(GroundColumns::Under({{0.0f, std::nanf("")}, {90.0f, 10.0f}}, kDepth, kWidth, kHeight).deep.empty());
  EXPECT_TRUE(GroundColumns::Under({{0.0f, 10.0f}, {90.0f, 10.0f}}, kDepth, 0, kHeight).strips.empty());
}
