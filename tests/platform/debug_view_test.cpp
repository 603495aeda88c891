#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Log.h"
#include "platform/DebugView.h"
#include "platform/FontSet.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// 64 pixels per metre on the default 1280x720 image, origin in the middle.
const WorldRect kCentredView{{-10.0f, -5.625f}, {10.0f, 5.625f}};

// ctest runs every case in its own process at the same time, so names carry the pid.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("sundown-debugview-" + std::to_string(getpid()) + "-" + name);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Image = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Image Decode(const fs::path& path) {
  Image loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
}

Uint32 Pixel(const SDL_Surface& image, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image.pixels) + y * image.pitch);
  return row[x] & 0xFFFFFFu;
}

int DifferingPixels(const SDL_Surface& a, const SDL_Surface& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += Pixel(a, x, y) != Pixel(b, x, y) ? 1 : 0;
  }
  return count;
}

Image Render(const Scene& scene, const std::string& name, const DebugViewOptions& options = {}) {
  const fs::path file = TempFile(name);
  std::string error;
  EXPECT_TRUE(SaveDebugScreenshot(scene, file, options, &error)) << error;
  Image image = Decode(file);
  fs::remove(file);
  return image;
}

GameObject& Place(Scene& scene, const std::string& name, Vec2 position) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetPosition(position);
  return object;
}

void AddLabel(GameObject& object, const std::string& text) { object.AddComponent<Text>().text = text; }

DebugViewOptions CentredView() {
  DebugViewOptions options;
  options.view = kCentredView;
  return options;
}

class DebugView : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override {
    Log::SetListener({});
    Log::SetEchoToStderr(true);
  }
};

TEST_F(DebugView, WritesFullSizeImageOfMixedScriptScene) {
  Scene scene("track", 0);
  Place(scene, "Car", {0.0f, 0.0f});
  Place(scene, "Zombie", {6.0f, 1.5f});
  AddLabel(Place(scene, "Sign", {-4.0f, 3.0f}), "Finish Финиш ゴール");

  const fs::path file = TempFile("mixed.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(scene, file, &error)) << error;
  Image image = Decode(file);
  fs::remove(file);
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, 1280);
  EXPECT_EQ(image->h, 720);
  std::set<Uint32> colours;
  for (int y = 0; y < image->h; y += 3) {
    for (int x = 0; x < image->w; x += 3) colours.insert(Pixel(*image, x, y));
  }
  // Sky gradient, grid, crosses and anti-aliased text give far more than a few.
  EXPECT_GT(colours.size(), 50u);
}

TEST_F(DebugView, CrossLandsAtItsWorldPositionWithYUp) {
  Scene empty("empty", 0);
  Scene scene("one", 0);
  Place(scene, "", {5.0f, 2.0f});
  Image without = Render(empty, "cross-empty.png", CentredView());
  Image with = Render(scene, "cross.png", CentredView());
  ASSERT_TRUE(without && with);

  // (5, 2) maps to (640 + 5*64, 360 - 2*64); its mirror below the x axis stays sky.
  EXPECT_GT(DifferingPixels(*without, *with, 955, 227, 966, 238), 10);
  EXPECT_EQ(DifferingPixels(*without, *with, 940, 468, 980, 508), 0);
  EXPECT_EQ(DifferingPixels(*without, *with, 0, 0, 900, 720), 0) << "drawn away from the object";
}

TEST_F(DebugView, JapaneseLabelIsDrawnWithFallbackGlyphs) {
  const auto render = [](const std::string& text, const std::string& name, const DebugViewOptions& options) {
    Scene scene("label", 0);
    AddLabel(Place(scene, "", {0.0f, -3.0f}), text);
    return Render(scene, name, options);
  };
  Image blank = render("", "ja-blank.png", CentredView());
  Image japanese = render("ゴール地点", "ja.png", CentredView());
  DebugViewOptions noFallback = CentredView();
  noFallback.fallbackFont = TempFile("no-such-font.ttf");
  Image boxes = render("ゴール地点", "ja-boxes.png", noFallback);
  ASSERT_TRUE(blank && japanese && boxes);

  // The label is centred on (640, 552); 32 reference pixels tall at 720 lines.
  const int x0 = 540, y0 = 520, x1 = 740, y1 = 585;
  EXPECT_GT(DifferingPixels(*blank, *japanese, x0, y0, x1, y1), 200);
  // Without the fallback the primary font's missing-glyph boxes appear instead.
  EXPECT_GT(DifferingPixels(*boxes, *japanese, x0, y0, x1, y1), 200);
}

TEST_F(DebugView, SameSceneGivesIdenticalBytes) {
  Scene scene("track", 0);
  Place(scene, "Car", {1.25f, -0.5f});
  AddLabel(Place(scene, "Sign", {-3.0f, 2.0f}), "Привет ゴール");
  const fs::path first = TempFile("same-1.png");
  const fs::path second = TempFile("same-2.png");
  const fs::path moved = TempFile("same-moved.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(scene, first, &error)) << error;
  ASSERT_TRUE(SaveDebugScreenshot(scene, second, &error)) << error;
  scene.Find("Car")->transform().SetPosition({1.5f, -0.5f});
  ASSERT_TRUE(SaveDebugScreenshot(scene, moved, &error)) << error;

  const std::string bytes = ReadBytes(first);
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, ReadBytes(second));
  EXPECT_NE(bytes, ReadBytes(moved));
  for (const auto& file : {first, second, moved}) fs::remove(file);
}

TEST_F(DebugView, InactiveObjectsAndDisabledLabelsAreNotDrawn) {
  Scene shown("shown", 0);
  Place(shown, "Car", {0.0f, 0.0f});
  Place(shown, "Sign", {-4.0f, 2.0f});

  Scene mixed("mixed", 0);
  Place(mixed, "Car", {0.0f, 0.0f});
  GameObject& sign = Place(mixed, "Sign", {-4.0f, 2.0f});
  sign.AddComponent<Text>().text = "Hidden label";
  sign.GetComponent<Text>()->SetEnabled(false);
  GameObject& parent = Place(mixed, "Parked", {4.0f, 3.0f});
  GameObject& child = mixed.CreateObject("Passenger", &parent);
  child.transform().SetPosition({5.0f, -3.0f});
  AddLabel(child, "Child label");
  parent.SetActive(false);
  GameObject& destroyed = Place(mixed, "Wreck", {-6.0f, -2.0f});
  mixed.Destroy(&destroyed);

  const fs::path expected = TempFile("shown.png");
  const fs::path actual = TempFile("mixed.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(shown, expected, CentredView(), &error)) << error;
  ASSERT_TRUE(SaveDebugScreenshot(mixed, actual, CentredView(), &error)) << error;
  EXPECT_EQ(ReadBytes(expected), ReadBytes(actual));
  fs::remove(expected);
  fs::remove(actual);
}

TEST_F(DebugView, DefaultViewFitsActiveObjects) {
  struct Case {
    const char* name;
    std::vector<Vec2> active;
    std::vector<Vec2> ignored;  // inactive or not finite
    float minWidth;
  };
  const float nan = std::nanf("");
  const std::vector<Case> cases = {
      {"empty scene", {}, {}, 20.0f},
      {"one object", {{3.0f, -2.0f}}, {}, 20.0f},
      {"close pair", {{0.0f, 0.0f}, {1.0f, 1.0f}}, {}, 20.0f},
      {"medium spread", {{0.0f, 0.0f}, {20.0f, 0.0f}}, {}, 24.0f},
      {"wide level", {{-100.0f, 0.0f}, {100.0f, 4.0f}}, {}, 204.0f},
      {"tall tower", {{0.0f, -1.0f}, {2.0f, 60.0f}}, {}, 64.0f * 16.0f / 9.0f},
      {"far inactive and broken ones", {{0.0f, 0.0f}}, {{1000.0f, 1000.0f}, {nan, 5.0f}}, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene("fit", 0);
    for (Vec2 p : c.active) Place(scene, "a", p);
    for (Vec2 p : c.ignored) {
      GameObject& object = Place(scene, "i", p);
      if (std::isfinite(p.x) && std::isfinite(p.y)) object.SetActive(false);
    }
    const WorldRect r = DebugViewRect(scene, DebugViewOptions{});
    const float w = r.max.x - r.min.x;
    const float h = r.max.y - r.min.y;
    EXPECT_NEAR(w / h, 16.0f / 9.0f, 1e-4f);
    EXPECT_GE(w, c.minWidth - 1e-3f);
    EXPECT_GE(h, 11.25f - 1e-3f);
    for (Vec2 p : c.active) {
      EXPECT_GE(p.x - r.min.x, 2.0f);
      EXPECT_GE(r.max.x - p.x, 2.0f);
      EXPECT_GE(p.y - r.min.y, 2.0f);
      EXPECT_GE(r.max.y - p.y, 2.0f);
    }
    if (c.active.size() <= 2 && c.minWidth == 20.0f) {
      // Small content: exactly the smallest view, centred on it.
      Vec2 centre{};
      if (!c.active.empty()) centre = (c.active.front() + c.active.back()) * 0.5f;
      EXPECT_NEAR(w, 20.0f, 1e-3f);
      EXPECT_NEAR((r.min.x + r.max.x) * 0.5f, centre.x, 1e-4f);
      EXPECT_NEAR((r.min.y + r.max.y) * 0.5f, centre.y, 1e-4f);
    }
  }
}

TEST_F(DebugView, ExplicitViewIsWidenedToTheImageAspect) {
  Scene scene("view", 0);
  Place(scene, "far", {500.0f, 500.0f});
  DebugViewOptions options;
  options.view = WorldRect{{0.0f, 0.0f}, {10.0f, 10.0f}};
  const WorldRect r = DebugViewRect(scene, options);
  EXPECT_NEAR(r.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(r.max.y, 10.0f, 1e-4f);
  EXPECT_NEAR(r.max.x - r.min.x, 160.0f / 9.0f, 1e-4f);
  EXPECT_NEAR((r.min.x + r.max.x) * 0.5f, 5.0f, 1e-4f);
}

TEST_F(DebugView, RejectsWhatCannotBeWritten) {
  Scene scene("bad", 0);
  Place(scene, "Car", {0.0f, 0.0f});
  const fs::path missingDir = TempFile("no-such-dir") / "shot.png";
  const fs::path directory = fs::temp_directory_path();
  DebugViewOptions zeroSize;
  zeroSize.width = 0;
  DebugViewOptions flatView;
  flatView.view = WorldRect{{1.0f, 1.0f}, {1.0f, 5.0f}};
  struct Case {
    const char* name;
    fs::path file;
    DebugViewOptions options;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"missing directory", missingDir, {}, "shot.png"},
      {"path is a directory", directory, {}, "cannot write"},
      {"empty size", TempFile("zero.png"), zeroSize, "0x720"},
      {"flat view", TempFile("flat.png"), flatView, "view"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(SaveDebugScreenshot(scene, c.file, c.options, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_FALSE(SaveDebugScreenshot(scene, c.file, c.options, nullptr));
  }
  EXPECT_FALSE(fs::exists(missingDir.parent_path()));
  EXPECT_FALSE(fs::exists(TempFile("zero.png")));
}

TEST_F(DebugView, MissingFontWarnsOnceAndDrawsNoText) {
  std::vector<std::string> warnings;
  Log::SetListener([&warnings](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) warnings.emplace_back(line);
  });
  DebugViewOptions options = CentredView();
  options.primaryFont = TempFile("no-such-font.ttf");

  Scene named("named", 0);
  AddLabel(Place(named, "Car", {0.0f, 0.0f}), "Finish ゴール");
  Scene anonymous("anonymous", 0);
  Place(anonymous, "", {0.0f, 0.0f});

  const fs::path withNames = TempFile("nofont-named.png");
  const fs::path withoutNames = TempFile("nofont-anonymous.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(named, withNames, options, &error)) << error;
  ASSERT_TRUE(SaveDebugScreenshot(anonymous, withoutNames, options, &error)) << error;
  EXPECT_NE(Decode(withNames), nullptr);
  EXPECT_EQ(ReadBytes(withNames), ReadBytes(withoutNames));
  fs::remove(withNames);
  fs::remove(withoutNames);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no-such-font.ttf"), std::string::npos) << warnings[0];
}

TEST(DebugViewFonts, FindsLatinAndJapaneseFonts) {
  const FontSet::Files& files = FontSet::Discover();
  EXPECT_FALSE(files.primary.empty());
  EXPECT_FALSE(files.fallback.empty());
  FontSet fonts(files);
  EXPECT_TRUE(fonts.hasPrimary());
  EXPECT_TRUE(fonts.hasFallback());
  const FontSet::Mask mask = fonts.Render("Ab\nゴ", 20);
  // Two lines, and some fully covered pixels.
  EXPECT_GE(mask.height, 40);
  EXPECT_NE(std::find(mask.coverage.begin(), mask.coverage.end(), 255), mask.coverage.end());
}

TEST(DebugViewFonts, SplitsTextIntoRunsByGlyphCoverage) {
  FontSet fonts(FontSet::Discover());
  ASSERT_TRUE(fonts.hasFallback());
  using Runs = std::vector<FontSet::Run>;
  struct Case {
    const char* text;
    Runs runs;
  };
  const std::vector<Case> cases = {
      {"Finish", {{"Finish", false}}},
      {"Финиш", {{"Финиш", false}}},
      {"ゴール", {{"ゴール", true}}},
      {"Go ゴール now", {{"Go ", false}, {"ゴール ", true}, {"now", false}}},
      {"漢字 かな", {{"漢字 かな", true}}},
      {"A\xff" "B", {{"A\xEF\xBF\xBD" "B", false}}},
      {"\xE3\x81", {{"\xEF\xBF\xBD", false}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fonts.SplitRuns(c.text), c.runs);
  }

  Log::SetEchoToStderr(false);
  FontSet latinOnly({FontSet::Discover().primary, TempFile("no-such-font.ttf")});
  Log::SetEchoToStderr(true);
  EXPECT_EQ(latinOnly.SplitRuns("Go ゴール"), (Runs{{"Go ゴール", false}}));
}

}  // namespace
