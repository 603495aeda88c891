/*
 * Draws small scenes to PNG files with SaveDebugScreenshot and judges the pictures by reading the
 * files back, either as raw bytes or as decoded pixels. Most tests render two scenes that differ
 * in one respect and compare them, so the backdrop cancels out and what remains is the effect of
 * that respect. Helpers build the scenes and turn world points into pixels, which ties the
 * coordinates in the tests to a fixed view or to the default test camera. Other tests ask
 * DebugViewRect for the visible area, aim physics rays at collider outlines, or examine the font
 * handling directly.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugView.h"
#include "platform/text/FontSet.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// 64 pixels per metre on the default 1280x720 image, origin in the middle.
const WorldRect kCentredView{{-10.0f, -5.625f}, {10.0f, 5.625f}};

// ctest runs every case in its own process at the same time, so names carry the pid.
fs::path TempFile(const std::string& name) {
  // This just builds a path and creates nothing, so tests also use it for files and folders that
  // must not exist. One name gives one path within a process, so a file has to be read before its
  // name is used again.
  return fs::temp_directory_path() / ("sundown-debugview-" + std::to_string(getpid()) + "-" + name);
}

// A file that cannot be opened gives an empty string, and two of those compare equal. Callers
// therefore assert that the save succeeded before they compare bytes.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns null when the file cannot be loaded or converted. The conversion fixes the layout at
// four bytes a pixel whatever the PNG holds, and Pixel relies on that; the surface first loaded is
// freed on return.
Picture Decode(const fs::path& path) {
  Picture loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
}

// Gives 0xRRGGBB, so pure red is 0xFF0000. The coordinates are not checked and must lie inside the
// image.
Uint32 Pixel(const SDL_Surface& image, int x, int y) {
  // The pitch is in bytes and may include padding, so the row is found through a byte pointer
  // before it is read as 32-bit pixels. The mask then drops the unused top byte, which could
  // otherwise make equal colours differ.
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image.pixels) + y * image.pitch);
  return row[x] & 0xFFFFFFu;
}

// The rectangle is half open: x1 and y1 are left out, so 955 to 966 covers 11 columns. It must fit
// inside both images. Colours count as different on any change, however slight.
int DifferingPixels(const SDL_Surface& a, const SDL_Surface& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += Pixel(a, x, y) != Pixel(b, x, y) ? 1 : 0;
  }
  return count;
}

// Saves, decodes and deletes in one go, so callers can pass the same name again for the next
// picture.
Picture Render(const Scene& scene, const std::string& name, const DebugViewOptions& options = {}) {
  const fs::path file = TempFile(name);
  std::string error;
  // A failed save is recorded but does not end the test here, since this function has to return a
  // value. Decode then gives null, which is why callers assert their pictures before touching
  // pixels.
  EXPECT_TRUE(SaveDebugScreenshot(scene, file, options, &error)) << error;
  Picture image = Decode(file);
  fs::remove(file);
  return image;
}

GameObject& Place(Scene& scene, const std::string& name, Vec2 position) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetPosition(position);
  return object;
}

void AddLabel(GameObject& object, const std::string& text) { object.AddComponent<Text>().text = text; }

// The view is 20 by 11.25 m, already 16:9, so it fills the default image unwidened and a world
// point (x, y) lands at pixel (640 + 64 x, 360 - 64 y). Tests that use it can write pixel
// rectangles by hand.
DebugViewOptions CentredView() {
  DebugViewOptions options;
  options.view = kCentredView;
  return options;
}

// A camera at (50, 10) showing 5 m above and below: 72 pixels per metre on the
// default image, so a world point lands at (640 + 72 (x - 50), 360 - 72 (y - 10)).
constexpr Vec2 kCameraAt{50.0f, 10.0f};
constexpr float kCameraSize = 5.0f;

struct PixelAt {
  int x;
  int y;
};
// Holds just for the default camera and a 1280 x 720 image. For example (52.5, 11.5) gives 640 +
// 180 = 820 and 360 - 108 = 252; y is subtracted because image rows count downwards.
PixelAt Seen(Vec2 world) {
  return {static_cast<int>(std::floor(640.0f + 72.0f * (world.x - kCameraAt.x))),
          static_cast<int>(std::floor(360.0f - 72.0f * (world.y - kCameraAt.y)))};
}

// The defaults are the ones Seen assumes. A test that passes another place or size has to work out
// its pixels some other way.
GameObject& AddCamera(Scene& scene, Vec2 at = kCameraAt, float size = kCameraSize) {
  GameObject& object = Place(scene, "Camera", at);
  object.AddComponent<Camera>().orthographicSize = size;
  return object;
}

BoxCollider2D& AddBox(GameObject& object, Vec2 size) {
  auto& box = object.AddComponent<BoxCollider2D>();
  box.SetSize(size);
  return box;
}

GameObject& AddCanvas(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  return canvas;
}

// A UI object at a point of the 1280 x 720 reference, origin at the centre, y up.
GameObject& PlaceUi(Scene& scene, GameObject& parent, const std::string& name, Vec2 reference) {
  GameObject& object = scene.CreateObject(name, &parent);
  // The local position is set, so the point is measured from the parent, not from the world
  // origin.
  object.transform().localPosition = reference;
  return object;
}

// An exact match is wanted, with no tolerance: two renders of the same content are expected to
// agree to the last bit.
bool SamePixel(const SDL_Surface& a, const SDL_Surface& b, PixelAt p) {
  return Pixel(a, p.x, p.y) == Pixel(b, p.x, p.y);
}

class DebugView : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override {
    // A test may install a listener that captures its own locals by reference. Those are gone by
    // now, so the listener must be dropped before anything else is logged.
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
  Picture image = Decode(file);
  fs::remove(file);
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, 1280);
  EXPECT_EQ(image->h, 720);
  std::set<Uint32> colours;
  // Every third pixel in both directions gives about 100,000 samples, plenty for counting colours
  // at a fraction of the cost of a full scan.
  for (int y = 0; y < image->h; y += 3) {
    for (int x = 0; x < image->w; x += 3) colours.insert(Pixel(*image, x, y));
  }
  // Sky gradient, grid, crosses and anti-aliased text give far more than a few.
  EXPECT_GT(colours.size(), 50u);
}

TEST_F(DebugView, CrossLandsAtItsWorldPositionWithYUp) {
  Scene empty("empty", 0);
  Scene scene("one", 0);
  // The object has no name, so no caption is drawn and the cross is the one thing that can differ
  // from the empty scene.
  Place(scene, "", {5.0f, 2.0f});
  Picture without = Render(empty, "cross-empty.png", CentredView());
  Picture with = Render(scene, "cross.png", CentredView());
  ASSERT_TRUE(without && with);

  // (5, 2) maps to (640 + 5*64, 360 - 2*64); its mirror below the x axis stays sky.
  EXPECT_GT(DifferingPixels(*without, *with, 955, 227, 966, 238), 10);
  // With y pointing the wrong way the cross would land at 360 + 128 = 488, in the middle of this
  // rectangle.
  EXPECT_EQ(DifferingPixels(*without, *with, 940, 468, 980, 508), 0);
  EXPECT_EQ(DifferingPixels(*without, *with, 0, 0, 900, 720), 0) << "drawn away from the object";
}

TEST_F(DebugView, JapaneseLabelIsDrawnWithFallbackGlyphs) {
  // The object is nameless, so text is the one thing that varies between pictures. At (0, -3) the
  // label falls on row 360 + 3 * 64 = 552.
  const auto render = [](const std::string& text, const std::string& name, const DebugViewOptions& options) {
    Scene scene("label", 0);
    AddLabel(Place(scene, "", {0.0f, -3.0f}), text);
    return Render(scene, name, options);
  };
  Picture blank = render("", "ja-blank.png", CentredView());
  Picture japanese = render("ゴール地点", "ja.png", CentredView());
  DebugViewOptions noFallback = CentredView();
  // A path to no file takes the fallback font away while the primary one stays.
  noFallback.fallbackFont = TempFile("no-such-font.ttf");
  Picture boxes = render("ゴール地点", "ja-boxes.png", noFallback);
  ASSERT_TRUE(blank && japanese && boxes);

  // The label is centred on (640, 552); 32 reference pixels tall at 720 lines.
  const int x0 = 540, y0 = 520, x1 = 740, y1 = 585;
  // The rectangle holds 200 * 65 = 13,000 pixels. A threshold of 200 asks for real strokes without
  // depending on the exact shapes of the installed font.
  EXPECT_GT(DifferingPixels(*blank, *japanese, x0, y0, x1, y1), 200);
  // Without the fallback the primary font's missing-glyph boxes appear instead.
  EXPECT_GT(DifferingPixels(*boxes, *japanese, x0, y0, x1, y1), 200);
}

TEST_F(DebugView, SameSceneGivesIdenticalBytes) {
  // The scene mixes markers, text in three scripts, colliders, a turned wheel and UI, so that an
  // unstable drawing order or leftover state in one of them would show up in the bytes.
  Scene scene("track", 0);
  AddCamera(scene, {1.0f, 0.5f}, 4.0f);
  Place(scene, "Marker", {1.25f, -0.5f});
  AddLabel(Place(scene, "Sign", {-3.0f, 2.0f}), "Привет ゴール");
  AddBox(Place(scene, "Crate", {2.0f, 1.0f}), {1.0f, 0.7f}).SetOffset({0.1f, 0.0f});
  GameObject& wheel = Place(scene, "Wheel", {-1.0f, 0.0f});
  wheel.transform().SetRotation(33.0f);
  wheel.AddComponent<Rigidbody2D>();
  wheel.AddComponent<CircleCollider2D>().SetRadius(0.4f);
  scene.CreateObject("Road").AddComponent<ChainCollider2D>().SetPoints({{-9.0f, -1.0f}, {0.0f, -1.5f}, {9.0f, -1.0f}});
  GameObject& canvas = AddCanvas(scene);
  PlaceUi(scene, canvas, "Timer", {0.0f, 320.0f}).AddComponent<Text>().text = "00:07.98";
  PlaceUi(scene, canvas, "Distance", {0.0f, 270.0f}).AddComponent<Slider>().SetValue(0.3f);

  const fs::path first = TempFile("same-1.png");
  const fs::path second = TempFile("same-2.png");
  const fs::path moved = TempFile("same-moved.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(scene, first, &error)) << error;
  ASSERT_TRUE(SaveDebugScreenshot(scene, second, &error)) << error;
  // At size 4 the image has 720 / 8 = 90 pixels per metre, so moving the camera 0.25 m shifts the
  // world by 22.5 pixels. A changed picture proves that the equality above is not just a constant
  // image.
  scene.Find("Camera")->transform().SetPosition({1.25f, 0.5f});
  ASSERT_TRUE(SaveDebugScreenshot(scene, moved, &error)) << error;

  const std::string bytes = ReadBytes(first);
  // Two unreadable files would also compare equal, so the content is checked first.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, ReadBytes(second));
  EXPECT_NE(bytes, ReadBytes(moved));
  for (const auto& file : {first, second, moved}) fs::remove(file);
}

TEST_F(DebugView, InactiveObjectsAndDisabledLabelsAreNotDrawn) {
  // This scene holds just what should remain visible in the mixed one. Everything added there
  // beyond the car and the sign is switched off in some way, and the two files must match byte for
  // byte.
  Scene shown("shown", 0);
  Place(shown, "Car", {0.0f, 0.0f});
  Place(shown, "Sign", {-4.0f, 2.0f});

  Scene mixed("mixed", 0);
  Place(mixed, "Car", {0.0f, 0.0f});
  GameObject& sign = Place(mixed, "Sign", {-4.0f, 2.0f});
  // The sign stays active while its label is disabled, so it has to look exactly like the sign
  // without a Text component.
  sign.AddComponent<Text>().text = "Hidden label";
  sign.GetComponent<Text>()->SetEnabled(false);
  GameObject& parent = Place(mixed, "Parked", {4.0f, 3.0f});
  // The passenger is never switched off itself. It must vanish because its parent is inactive, and
  // its label with it.
  GameObject& child = mixed.CreateObject("Passenger", &parent);
  child.transform().SetPosition({5.0f, -3.0f});
  AddLabel(child, "Child label");
  parent.SetActive(false);
  GameObject& destroyed = Place(mixed, "Wreck", {-6.0f, -2.0f});
  // No frame runs between the destruction and the picture, so a destroyed object has to be skipped
  // straight away.
  mixed.Destroy(&destroyed);
  GameObject& crate = Place(mixed, "Crate", {2.0f, -2.0f});
  AddBox(crate, {2.0f, 2.0f});
  crate.AddComponent<SpriteRenderer>().size = {3.0f, 3.0f};
  crate.SetActive(false);
  GameObject& canvas = AddCanvas(mixed);
  GameObject& hint = PlaceUi(mixed, canvas, "Hint", {0.0f, 100.0f});
  hint.AddComponent<Text>().text = "Keep moving!";
  hint.AddComponent<Image>();
  hint.SetActive(false);
  GameObject& gauge = PlaceUi(mixed, canvas, "Gauge", {-300.0f, 200.0f});
  // Here the object is active and the components are disabled, the reverse of the hint above,
  // whose components stay enabled on an inactive object.
  gauge.AddComponent<Image>().SetEnabled(false);
  gauge.AddComponent<Slider>().SetEnabled(false);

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
    // A lower bound that follows from the 2 m margin: points 20 m apart need 20 + 2 + 2 = 24. The
    // tower spans 61 m and needs 65 with margins, which is above the 64 m its bound is built from.
    // Small scenes get the least width, 20.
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
      // The object at NaN stays active, so it has to be left out because of its position. The
      // finite one at (1000, 1000) is left out because it is inactive.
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
    // The count alone would let in the wide rows and the width alone does not limit the count, so
    // both are tested. The equality is exact because the table stores the same literal.
    if (c.active.size() <= 2 && c.minWidth == 20.0f) {
      // Small content: exactly the smallest view, centred on it.
      Vec2 centre{};
      // With one object the front and back are the same point, so the average is that point; the
      // close pair gives (0.5, 0.5).
      if (!c.active.empty()) centre = (c.active.front() + c.active.back()) * 0.5f;
      EXPECT_NEAR(w, 20.0f, 1e-3f);
      EXPECT_NEAR((r.min.x + r.max.x) * 0.5f, centre.x, 1e-4f);
      EXPECT_NEAR((r.min.y + r.max.y) * 0.5f, centre.y, 1e-4f);
    }
  }
}

TEST_F(DebugView, ExplicitViewIsWidenedToTheImageAspect) {
  Scene scene("view", 0);
  // With a view given, this far object must have no say in the rectangle.
  Place(scene, "far", {500.0f, 500.0f});
  DebugViewOptions options;
  // A 10 x 10 square keeps its height and grows to 10 * 16 / 9 = 17.78 wide. It grows equally to
  // both sides of x = 5, from about -3.89 to 12.89 + 1.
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
  // The height keeps its default of 720, which is where the 0x720 expected in the message comes
  // from.
  zeroSize.width = 0;
  DebugViewOptions flatView;
  // Both corners share x = 1, so the view has height but no width and cannot be scaled to an
  // image.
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
    // A part of the message is matched, enough to show that the error names the actual cause and
    // not a general failure.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The same failure is repeated without a place for the message, so a null error pointer has to
    // be accepted.
    EXPECT_FALSE(SaveDebugScreenshot(scene, c.file, c.options, nullptr));
  }
  // A failed save must leave nothing behind: neither the missing folder nor an empty file.
  EXPECT_FALSE(fs::exists(missingDir.parent_path()));
  EXPECT_FALSE(fs::exists(TempFile("zero.png")));
}

TEST_F(DebugView, MissingFontWarnsOnceAndDrawsNoText) {
  std::vector<std::string> warnings;
  // The listener copies each warning into a string, because the view it receives need not outlive
  // the call. Other levels are ignored so that the count at the end means warnings alone.
  Log::SetListener([&warnings](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) warnings.emplace_back(line);
  });
  DebugViewOptions options = CentredView();
  options.primaryFont = TempFile("no-such-font.ttf");

  Scene named("named", 0);
  AddLabel(Place(named, "Car", {0.0f, 0.0f}), "Finish ゴール");
  // This is the same marker with no name and no label, so it has no text to draw. Without a font
  // the named scene must come out identical to it.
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
  // Two pictures were drawn with the missing font, yet one warning is expected. The assertion also
  // guards the access to the first element.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no-such-font.ttf"), std::string::npos) << warnings[0];
}

TEST_F(DebugView, SceneCameraDecidesTheViewUnlessOneIsGiven) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    DebugViewOptions options;
    WorldRect expected;
  };
  // On a square image the camera's height still rules: size 5 shows 10 m up and down and 10 m
  // across, not 17.78.
  DebugViewOptions square;
  square.width = 720;
  square.height = 720;
  DebugViewOptions given;
  given.view = WorldRect{{0.0f, 0.0f}, {16.0f, 9.0f}};
  // Without a camera the lone object at (-30, 0) gets the smallest fitted view.
  const WorldRect fitted{{-40.0f, -5.625f}, {-20.0f, 5.625f}};
  // Half the height is 5 m and half the width 5 * 16 / 9 = 80 / 9 = 8.89 m, so this camera shows x
  // from 91.11 to 108.89 and y from 0 to 10.
  const auto camera = [](Scene& s) { AddCamera(s, {100.0f, 5.0f}, 5.0f); };
  const std::vector<Case> cases = {
      {"camera", camera, {}, {{100.0f - 80.0f / 9.0f, 0.0f}, {100.0f + 80.0f / 9.0f, 10.0f}}},
      {"camera on a square image", camera, square, {{95.0f, 0.0f}, {105.0f, 10.0f}}},
      {"camera under a moved parent",
       [](Scene& s) {
         // The camera sits at its parent's origin, so its world place is (10, 2). Reading the
         // local position instead would centre the view on (0, 0).
         GameObject& rig = Place(s, "Rig", {10.0f, 2.0f});
         s.CreateObject("Eye", &rig).AddComponent<Camera>().orthographicSize = 2.0f;
       },
       {}, {{10.0f - 32.0f / 9.0f, 0.0f}, {10.0f + 32.0f / 9.0f, 4.0f}}},
      {"camera object inactive", [](Scene& s) { AddCamera(s, {100.0f, 5.0f}, 5.0f).SetActive(false); }, {}, fitted},
      // A camera that cannot be looked through is an object like any other.
      {"camera of no size", [](Scene& s) { AddCamera(s, {-30.0f, 0.0f}, 0.0f); }, {}, fitted},
      {"camera at no number", [](Scene& s) { AddCamera(s, {std::nanf(""), 5.0f}, 5.0f); }, {}, fitted},
      {"view given", camera, given, {{0.0f, 0.0f}, {16.0f, 9.0f}}},
      // UI is placed in pixels: a HUD in the corner must not widen the world view.
      {"no camera, UI far out",
       [](Scene& s) {
         GameObject& canvas = AddCanvas(s);
         // The canvas shares the lone object's place and adds nothing to the fit. The button 580
         // units to the side would stretch the view enormously if it were counted in metres.
         canvas.transform().SetPosition({-30.0f, 0.0f});
         PlaceUi(s, canvas, "Pause", {580.0f, 310.0f}).AddComponent<Button>();
       },
       {}, fitted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene("camera", 0);
    // Each row has this object, so there is something to fit when no usable camera exists. The
    // camera of no size stands on the same spot, which leaves the fitted view unchanged.
    Place(scene, "Lone", {-30.0f, 0.0f});
    c.build(scene);
    const WorldRect r = DebugViewRect(scene, c.options);
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
  }
}

TEST_F(DebugView, OnlyWhatTheCameraSeesChangesTheImage) {
  struct Case {
    // The default camera shows x from 41.11 to 58.89 and y from 5 to 15. The rows sit close to
    // those limits: a box centred at 59.5 starts at 59.0 and is out, while one centred at 41
    // reaches 41.5 and is partly in.
    const char* name;
    std::function<void(Scene&)> build;
    bool seen;
  };
  const auto sprite = [](Scene& s, Vec2 at, Vec2 size) {
    Place(s, "Hill", at).AddComponent<SpriteRenderer>().size = size;
  };
  const auto box = [](Vec2 at) { return [at](Scene& s) { AddBox(Place(s, "Crate", at), {1.0f, 1.0f}); }; };
  const std::vector<Case> cases = {
      {"box in view", box({53.0f, 12.0f}), true},
      {"box at the origin", box({0.0f, 0.0f}), false},
      {"box just past the right edge", box({59.5f, 10.0f}), false},
      {"box across the left edge", box({41.0f, 10.0f}), true},
      {"marker in a corner", [](Scene& s) { Place(s, "Marker", {58.5f, 14.5f}); }, true},
      {"marker below the view", [](Scene& s) { Place(s, "Marker", {50.0f, 4.5f}); }, false},
      {"road passing under the view",
       [](Scene& s) {
         // The first stretch runs right below the camera, but 5 m under the lower edge, so sharing
         // the view's x range is not enough to be seen.
         s.CreateObject("Road").AddComponent<ChainCollider2D>().SetPoints(
             {{0.0f, 0.0f}, {100.0f, 0.0f}, {1100.0f, 0.0f}});
       },
       false},
      {"road crossing the view from far away",
       [](Scene& s) {
         // Both ends lie far outside and just the middle crosses the picture. A test of the end
         // points alone would drop this road.
         s.CreateObject("Road").AddComponent<ChainCollider2D>().SetPoints({{-1000.0f, 8.0f}, {1100.0f, 8.0f}});
       },
       true},
      {"sprite behind the whole view", [sprite](Scene& s) { sprite(s, {50.0f, 10.0f}, {60.0f, 40.0f}); }, true},
      {"sprite elsewhere", [sprite](Scene& s) { sprite(s, {0.0f, 0.0f}, {20.0f, 20.0f}); }, false},
  };
  Scene empty("empty", 0);
  // The baseline uses the same default camera as the rows below, so a difference in bytes can come
  // from the added object alone.
  AddCamera(empty);
  const fs::path baseline = TempFile("camera-empty.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(empty, baseline, &error)) << error;
  const std::string emptyBytes = ReadBytes(baseline);
  fs::remove(baseline);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene("camera", 0);
    AddCamera(scene);
    c.build(scene);
    const fs::path file = TempFile("camera-case.png");
    ASSERT_TRUE(SaveDebugScreenshot(scene, file, &error)) << error;
    // The comparison yields true when the picture changed, and this has to agree with the row in
    // both directions: seen objects change it and unseen ones leave it byte for byte the same.
    EXPECT_EQ(ReadBytes(file) != emptyBytes, c.seen);
    fs::remove(file);
  }
}

TEST_F(DebugView, ShapesLandWhereTheCameraPutsThem) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    // The two lists work as a pair: the first catches a shape that is missing or misplaced, the
    // second one that is too large, unturned or at the wrong offset.
    std::vector<Vec2> covered;    // world points the shape paints
    std::vector<Vec2> uncovered;  // world points near it that stay as they were
  };
  const std::vector<Case> cases = {
      {"box with an offset",
       [](Scene& s) { AddBox(Place(s, "Crate", {52.0f, 11.5f}), {1.0f, 1.0f}).SetOffset({0.5f, 0.0f}); },
       {{52.5f, 11.5f}, {52.9f, 11.9f}, {52.1f, 11.1f}},
       {{51.85f, 11.5f}, {53.1f, 11.5f}, {52.5f, 12.1f}, {52.5f, 10.9f}}},
      {"thin box turned upright",
       [](Scene& s) {
         GameObject& post = Place(s, "Post", {47.5f, 10.5f});
         // After the quarter turn the post reaches from y = 9.5 to 11.5 and is 0.2 m wide. The
         // uncovered points lie to the left and right, where the unturned box would be.
         post.transform().SetRotation(90.0f);
         AddBox(post, {2.0f, 0.2f});
       },
       {{47.5f, 11.3f}, {47.5f, 9.7f}},
       {{48.3f, 10.5f}, {46.7f, 10.5f}}},
      {"box scaled by its parent",
       [](Scene& s) {
         GameObject& stand = Place(s, "Stand", {45.0f, 12.0f});
         // The parent triples the width alone, so the crate covers x from 43.5 to 46.5 but y just
         // from 11.5 to 12.5. That is why 46.3 is painted and 12.7 above the centre is not.
         stand.transform().localScale = {3.0f, 1.0f};
         GameObject& crate = s.CreateObject("Crate", &stand);
         crate.transform().SetPosition({45.0f, 12.0f});
         AddBox(crate, {1.0f, 1.0f});
       },
       {{46.3f, 12.0f}, {43.7f, 12.0f}},
       {{46.8f, 12.0f}, {45.0f, 12.7f}}},
      {"concave outline keeps its notch",
       [](Scene& s) {
         // Listed from the inner corner's neighbour, so a fan of triangles from the
         // first point would paint the notch.
         Place(s, "Ledge", {46.0f, 6.0f}).AddComponent<PolygonCollider2D>().SetPoints(
             {{2.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 2.0f}, {0.0f, 2.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}});
       },
       {{47.5f, 6.25f}, {46.25f, 7.5f}},
       {{47.1f, 7.1f}, {47.5f, 6.8f}, {46.25f, 5.7f}}},
      {"circle",
       [](Scene& s) { Place(s, "Ball", {50.5f, 8.5f}).AddComponent<CircleCollider2D>().SetRadius(0.5f); },
       {{50.5f, 8.15f}, {50.15f, 8.5f}, {50.5f, 8.85f}},
       {{50.5f, 7.9f}, {51.1f, 8.5f}, {49.9f, 8.5f}}},
      {"chain",
       [](Scene& s) {
         // The line is probed 0.15 m, about 11 pixels, above and below, and 0.2 m before its
         // start. This limits its thickness and shows that it does not run on past its end.
         s.CreateObject("Road").AddComponent<ChainCollider2D>().SetPoints({{45.0f, 12.5f}, {55.0f, 12.5f}});
       },
       {{47.0f, 12.5f}, {53.0f, 12.5f}},
       {{47.0f, 12.65f}, {47.0f, 12.35f}, {44.8f, 12.5f}}},
  };
  Scene empty("empty", 0);
  AddCamera(empty);
  Picture before = Render(empty, "shapes-empty.png");
  ASSERT_TRUE(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene("shapes", 0);
    AddCamera(scene);
    c.build(scene);
    Picture after = Render(scene, "shapes.png");
    ASSERT_TRUE(after);
    // A covered point has to differ from the empty picture and an uncovered one has to equal it,
    // so no shape colour needs to be written down here.
    for (Vec2 p : c.covered) EXPECT_FALSE(SamePixel(*before, *after, Seen(p))) << "not drawn at " << p.x << ", " << p.y;
    for (Vec2 p : c.uncovered) EXPECT_TRUE(SamePixel(*before, *after, Seen(p))) << "drawn at " << p.x << ", " << p.y;
  }
}

TEST_F(DebugView, BodiesAreColouredByWhatTheyAre) {
  enum class Kind { Static, Kinematic, Dynamic, Car, Trigger };
  const auto render = [](Kind kind) {
    Scene scene("kinds", 0);
    AddCamera(scene);
    GameObject& crate = Place(scene, "Crate", {50.5f, 10.5f});
    // The static and trigger kinds get no Rigidbody2D at all. A car is a dynamic body like the
    // crate and differs from it by its tag alone.
    if (kind == Kind::Kinematic || kind == Kind::Dynamic || kind == Kind::Car) {
      crate.AddComponent<Rigidbody2D>().SetBodyType(kind == Kind::Kinematic ? RigidbodyType2D::Kinematic
                                                                            : RigidbodyType2D::Dynamic);
    }
    if (kind == Kind::Car) crate.tag = "Car";
    AddBox(crate, {0.8f, 0.8f}).SetTrigger(kind == Kind::Trigger);
    return Render(scene, "kinds.png");
  };
  Scene empty("empty", 0);
  AddCamera(empty);
  Picture background = Render(empty, "kinds-empty.png");
  Picture solid = render(Kind::Static);
  Picture kinematic = render(Kind::Kinematic);
  Picture dynamic = render(Kind::Dynamic);
  Picture car = render(Kind::Car);
  Picture trigger = render(Kind::Trigger);
  ASSERT_TRUE(background && solid && kinematic && dynamic && car && trigger);

  // The 0.8 m box covers x from 50.1 to 50.9, so the first point is well within it and the second
  // lies on its left edge.
  const PixelAt inside = Seen({50.6f, 10.4f});
  const PixelAt edge = Seen({50.1f, 10.4f});
  std::set<Uint32> fills;
  // A set drops duplicates, so four entries mean four different fills. The sky is checked
  // separately, since a shape left unpainted would also count as a colour of its own.
  for (const Picture* image : {&solid, &kinematic, &dynamic, &car}) fills.insert(Pixel(**image, inside.x, inside.y));
  EXPECT_EQ(fills.size(), 4u) << "static, kinematic, dynamic and car bodies share a colour";
  EXPECT_EQ(fills.count(Pixel(*background, inside.x, inside.y)), 0u);
  // A trigger is a frame: nothing inside, an edge in a colour of its own.
  EXPECT_TRUE(SamePixel(*background, *trigger, inside));
  EXPECT_FALSE(SamePixel(*background, *trigger, edge));
  for (const Picture* image : {&solid, &kinematic, &dynamic, &car}) EXPECT_FALSE(SamePixel(**image, *trigger, edge));
}

TEST_F(DebugView, WheelSpokeTurnsWithTheWheel) {
  const auto render = [](float degrees) {
    Scene scene("wheel", 0);
    AddCamera(scene);
    GameObject& wheel = Place(scene, "Wheel", {50.5f, 10.5f});
    wheel.transform().SetRotation(degrees);
    wheel.AddComponent<CircleCollider2D>().SetRadius(1.0f);
    return Render(scene, "wheel.png");
  };
  Picture level = render(0.0f);
  Picture turned = render(90.0f);
  ASSERT_TRUE(level && turned);
  // At 0 degrees the spoke points along +x and at 90 degrees along +y, so the points to the right
  // and above change. Those to the left and below stay the same, which shows that the spoke runs
  // from the centre to one side and is not a full diameter.
  EXPECT_FALSE(SamePixel(*level, *turned, Seen({51.1f, 10.5f})));
  EXPECT_FALSE(SamePixel(*level, *turned, Seen({50.5f, 11.1f})));
  EXPECT_TRUE(SamePixel(*level, *turned, Seen({49.9f, 10.5f})));
  EXPECT_TRUE(SamePixel(*level, *turned, Seen({50.5f, 9.9f})));
}

// The picture is only worth looking at if it shows where the physics world has the
// shapes: rays aimed at each drawn edge meet the collider exactly there.
TEST_F(DebugView, ColliderWorldShapesAreWhereThePhysicsWorldHasThem) {
  struct Case {
    const char* name;
    // The builder hands back the collider inside the scene, so that a ray's hit can be compared
    // with it by address. The lambdas spell out their return type because a deduced one would drop
    // the reference.
    std::function<Collider&(Scene&)> build;
  };
  const std::vector<Case> cases = {
      {"box with offset, turned and stretched",
       [](Scene& s) -> Collider& {
         GameObject& crate = Place(s, "Crate", {3.0f, 1.0f});
         crate.transform().SetRotation(30.0f);
         // The 2 x 1 box becomes 4 x 0.5 and its offset (0.5, 0.25) becomes (1, 0.125) before the
         // 30 degree turn. Applying these steps in another order would put the edges elsewhere.
         crate.transform().localScale = {2.0f, 0.5f};
         BoxCollider2D& box = AddBox(crate, {2.0f, 1.0f});
         box.SetOffset({0.5f, 0.25f});
         return box;
       }},
      {"circle on a child of a turned, scaled parent",
       [](Scene& s) -> Collider& {
         GameObject& arm = Place(s, "Arm", {-1.0f, 2.0f});
         arm.transform().localRotation = 90.0f;
         arm.transform().localScale = {1.5f, 1.0f};
         GameObject& ball = s.CreateObject("Ball", &arm);
         // The arm stretches 1 to 1.5 and turns it upwards, putting the ball at (-1, 3.5). The
         // collider's offset takes the same path and puts the circle's centre at (-1, 5).
         ball.transform().localPosition = {1.0f, 0.0f};
         auto& circle = ball.AddComponent<CircleCollider2D>();
         circle.SetRadius(0.5f);
         circle.SetOffset({1.0f, 0.0f});
         return circle;
       }},
      {"concave part of a turned body",
       [](Scene& s) -> Collider& {
         GameObject& car = Place(s, "Car", {-2.0f, 4.0f});
         car.transform().SetRotation(45.0f);
         // The body is on the car and the outline on its child, so the collider's place in the
         // world comes from both the part's local position and the car's turn.
         car.AddComponent<Rigidbody2D>();
         GameObject& part = s.CreateObject("Part", &car);
         part.transform().localPosition = {0.5f, 0.0f};
         auto& outline = part.AddComponent<PolygonCollider2D>();
         outline.SetPoints({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 2.0f}, {0.0f, 2.0f}});
         return outline;
       }},
      {"chain on a stretched object",
       [](Scene& s) -> Collider& {
         GameObject& road = Place(s, "Road", {0.0f, -3.0f});
         // Stretching y by 2 lifts the middle point from 0.5 to 1, to a world height of -2, while
         // the ends stay at -3. The slopes change too, and with them the directions of the rays.
         road.transform().localScale = {1.0f, 2.0f};
         auto& chain = road.AddComponent<ChainCollider2D>();
         chain.SetPoints({{-2.0f, 0.0f}, {0.0f, 0.5f}, {2.0f, 0.0f}});
         return chain;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene("shapes", 0);
    Collider& collider = c.build(scene);
    const PhysicsWorld& world = PhysicsWorld::Of(scene);
    // The ray starts 0.2 m outside the expected edge and runs 0.4 m inwards, so it meets a correct
    // edge halfway. An outline misplaced by more than 2 mm fails the check, and a missing one
    // gives no hit.
    const auto expectHit = [&](Vec2 target, Vec2 outward) {
      const Vec2 origin = target + outward * 0.2f;
      const auto hit = world.Raycast(origin, -outward, 0.4f);
      // The assertion leaves this lambda alone, so the remaining edges are still tried, and an
      // empty result is never dereferenced.
      ASSERT_TRUE(hit.has_value()) << "nothing at " << target.x << ", " << target.y;
      EXPECT_EQ(hit->collider, &collider);
      EXPECT_NEAR(hit->point.x, target.x, 2e-3f);
      EXPECT_NEAR(hit->point.y, target.y, 2e-3f);
    };
    const std::vector<ColliderShape> shapes = collider.WorldShapes();
    // Even the concave outline has to arrive as one shape: the walk below needs its real border,
    // without inner edges from a split into convex pieces.
    ASSERT_EQ(shapes.size(), 1u);
    const ColliderShape& shape = shapes[0];
    switch (shape.kind) {
      case ColliderShape::Kind::Polygon: {
        // Turning an edge direction (x, y) into (y, -x) points outwards when the points run
        // counter-clockwise: a bottom edge running right, (1, 0), gives (0, -1). For the clockwise
        // order the sign is flipped.
        const float winding = ShapeGeometry::SignedArea(shape.points) > 0.0f ? 1.0f : -1.0f;
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
          // The index wraps around, so the edge from the last point back to the first is tested
          // too.
          const Vec2 a = shape.points[i];
          const Vec2 b = shape.points[(i + 1) % shape.points.size()];
          const Vec2 d = (b - a) / (b - a).Length();
          expectHit((a + b) * 0.5f, Vec2{d.y, -d.x} * winding);
        }
        break;
      }
      case ColliderShape::Kind::Circle:
        // The directions have length 1, the slanted one because 0.36 + 0.64 = 1, so multiplying by
        // the radius lands exactly on the rim.
        for (const Vec2 d : {Vec2{1.0f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{-0.6f, -0.8f}}) {
          expectHit(shape.center + d * shape.radius, d);
        }
        break;
      case ColliderShape::Kind::Chain:
        // A chain is open, so there is no closing edge. Writing i + 1 < size instead of
        // subtracting from an unsigned size also copes with a chain of no points.
        for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
          const Vec2 a = shape.points[i];
          const Vec2 b = shape.points[i + 1];
          const Vec2 d = (b - a) / (b - a).Length();
          expectHit((a + b) * 0.5f, Vec2{-d.y, d.x});  // solid from above: left of the way it runs
        }
        break;
    }
  }
}

TEST_F(DebugView, CanvasLabelStaysAtItsScreenPlaceWhateverTheCamera) {
  struct Case {
    const char* name;
    std::optional<Vec2> camera;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {"camera at the start", Vec2{3.0f, 3.0f}, 1280, 720},
      {"camera far down the road", Vec2{900.0f, 40.0f}, 1280, 720},
      {"no camera", std::nullopt, 1280, 720},
      {"half-size image", Vec2{3.0f, 3.0f}, 640, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both pictures of a row contain the same camera and crate and differ in the label's text
    // alone, so counting differing pixels measures the text and nothing else.
    const auto render = [&c](const std::string& text) {
      Scene scene("hud", 0);
      // Size 7 is unlike the default, so a label wrongly scaled with the world would miss its
      // expected place.
      if (c.camera) AddCamera(scene, *c.camera, 7.0f);
      AddBox(Place(scene, "Crate", c.camera.value_or(Vec2{})), {2.0f, 2.0f});
      GameObject& canvas = AddCanvas(scene);
      auto& label = PlaceUi(scene, canvas, "Hud", {300.0f, 200.0f}).AddComponent<Text>();
      label.text = text;
      label.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
      DebugViewOptions options;
      options.width = c.width;
      options.height = c.height;
      return Render(scene, "hud.png", options);
    };
    Picture blank = render("");
    Picture labelled = render("HUD");
    ASSERT_TRUE(blank && labelled);
    // Places on the canvas scale with the image height. At full size the label is centred on (940,
    // 160); at half size s is 0.5 and the centre is (470, 80).
    const double s = c.height / 720.0;
    const int cx = static_cast<int>(c.width / 2 + 300 * s);
    const int cy = static_cast<int>(c.height / 2 - 200 * s);
    const int x0 = cx - static_cast<int>(45 * s), x1 = cx + static_cast<int>(45 * s);
    const int y0 = cy - static_cast<int>(24 * s), y1 = cy + static_cast<int>(24 * s);
    // Text covers an area, so the required count falls with the square of the scale: 300 pixels at
    // full size, 75 at half.
    EXPECT_GT(DifferingPixels(*blank, *labelled, x0, y0, x1, y1), static_cast<int>(300 * s * s));
    // Equal counts for the whole image and for the rectangle mean that no pixel changed outside
    // it.
    EXPECT_EQ(DifferingPixels(*blank, *labelled, 0, 0, c.width, c.height),
              DifferingPixels(*blank, *labelled, x0, y0, x1, y1))
        << "drawn away from its screen place";
    int red = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Uint32 p = Pixel(*labelled, x, y);
        // The limits leave room for colour lost where the text blends into the background. A few
        // clearly red pixels are enough, so the soft rims of the letters need not pass.
        red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90 ? 1 : 0;
      }
    }
    EXPECT_GT(red, static_cast<int>(20 * s * s)) << "not in the label's colour";
  }
}

TEST_F(DebugView, AnchoredUiSitsAtItsEdgeOfTheImageAsTheGameShowsIt) {
  // 1920 x 720 is as high as the reference and wider than a notched phone: the right
  // edge moves out by 960 - 640 - 48 (the safe margin) = 272 reference pixels.
  DebugViewOptions wide;
  wide.width = 1920;
  wide.height = 720;
  const auto render = [&wide](bool withButton) {
    Scene scene("anchored", 0);
    GameObject& canvas = AddCanvas(scene);
    if (withButton) {
      // The button is written at 600 to the right of the centre. On the wide image that would be
      // 960 + 600 = 1560, and the anchor must carry it on to 1832.
      GameObject& gas = PlaceUi(scene, canvas, "Gas", {600.0f, 0.0f});
      gas.AddComponent<Button>();
      gas.AddComponent<Anchor>().edge = {1.0f, 0.0f};
    }
    return Render(scene, "anchored.png", wide);
  };
  // A known screen is set first, so the last two checks can tell that drawing a 1920-wide picture
  // put it back.
  UiLayout::SetScreen({1280, 720});
  Picture without = render(false);
  Picture with = render(true);
  ASSERT_TRUE(without && with);
  EXPECT_GT(DifferingPixels(*without, *with, 1812, 340, 1852, 380), 0);  // at 960 + 600 + 272
  EXPECT_EQ(DifferingPixels(*without, *with, 1540, 340, 1580, 380), 0);  // not at its written place
  // The window's screen is the window's again once the picture is drawn.
  EXPECT_EQ(UiLayout::CurrentScreen().width, 1280);
  EXPECT_EQ(UiLayout::CurrentScreen().height, 720);
}

TEST_F(DebugView, SliderIsFilledToItsValue) {
  const auto render = [](float minValue, float maxValue, float value) {
    Scene scene("slider", 0);
    GameObject& canvas = AddCanvas(scene);
    auto& slider = PlaceUi(scene, canvas, "Distance", {0.0f, 100.0f}).AddComponent<Slider>();
    // The range is set before the value, so SetValue works with the final bounds. For 10 to 20 a
    // value of 15 means (15 - 10) / (20 - 10), half full; ignoring the lower bound would give
    // three quarters.
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    slider.SetValue(value);
    return Render(scene, "slider.png");
  };
  Picture empty = render(0.0f, 1.0f, 0.0f);
  Picture half = render(10.0f, 20.0f, 15.0f);
  Picture full = render(0.0f, 1.0f, 1.0f);
  ASSERT_TRUE(empty && half && full);
  // The bar is centred on (640, 260); a quarter in from either end.
  const PixelAt left{575, 260};
  // Half full has to paint the left point and leave the right one as in the empty slider. Full has
  // to paint both, and the left one in the same colour as before.
  const PixelAt right{705, 260};
  EXPECT_FALSE(SamePixel(*empty, *half, left));
  EXPECT_TRUE(SamePixel(*empty, *half, right));
  EXPECT_FALSE(SamePixel(*empty, *full, right));
  EXPECT_TRUE(SamePixel(*half, *full, left));
}

TEST_F(DebugView, GaugeNeedlePointsWhereItsTransformTurnsIt) {
  const auto render = [](float degrees) {
    Scene scene("gauge", 0);
    GameObject& canvas = AddCanvas(scene);
    // The dial is an image that is not part of a button, and its child image is shown as a needle.
    // The image test below covers the other case, where the child shades a button's face.
    GameObject& dial = PlaceUi(scene, canvas, "SpeedGauge", {0.0f, -100.0f});
    dial.AddComponent<Image>().color = Color{0.2f, 0.2f, 0.25f, 1.0f};
    GameObject& needle = scene.CreateObject("SpeedArrow", &dial);
    needle.transform().localRotation = degrees;
    needle.AddComponent<Image>().color = Color{1.0f, 0.3f, 0.1f, 1.0f};
    return Render(scene, "gauge.png");
  };
  Picture up = render(0.0f);
  // Positive angles turn counter-clockwise, so -90 swings the needle from up to right. The points
  // 30 pixels above and to the right change, while those to the left and below show that the
  // needle has no tail there.
  Picture right = render(-90.0f);
  ASSERT_TRUE(up && right);
  // The dial is centred on (640, 460).
  EXPECT_FALSE(SamePixel(*up, *right, {640, 430}));
  EXPECT_FALSE(SamePixel(*up, *right, {670, 460}));
  EXPECT_TRUE(SamePixel(*up, *right, {610, 460}));
  EXPECT_TRUE(SamePixel(*up, *right, {640, 490}));
}

TEST_F(DebugView, ImagesAreTintedAndFilledToTheirAmount) {
  // The defaults describe a plain white, full image standing alone, so each call below names just
  // the leading fields in which it departs from that.
  struct Look {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fill = 1.0f;
    bool onButton = false;
    bool present = true;
  };
  const auto render = [](const Look& look) {
    Scene scene("images", 0);
    GameObject& canvas = AddCanvas(scene);
    GameObject& holder = PlaceUi(scene, canvas, "", {0.0f, -100.0f});
    GameObject* target = &holder;
    // The button's face lies on the holder and the image under test on a child of it. When the
    // image is absent the child still exists, which keeps the compared scenes alike.
    if (look.onButton) {
      holder.AddComponent<Image>();
      holder.AddComponent<Button>();
      target = &scene.CreateObject("Reload", &holder);
    }
    if (look.present) {
      auto& image = target->AddComponent<Image>();
      image.color = look.color;
      image.fillAmount = look.fill;
    }
    return Render(scene, "images.png");
  };
  Picture red = render({Color{1.0f, 0.0f, 0.0f, 1.0f}});
  Picture blue = render({Color{0.0f, 0.0f, 1.0f, 1.0f}});
  Picture quarter = render({Color{0.0f, 0.0f, 1.0f, 1.0f}, 0.25f});
  Picture none = render({Color{}, 1.0f, false, false});
  ASSERT_TRUE(red && blue && quarter && none);
  // The image is centred on (640, 460).
  const Uint32 r = Pixel(*red, 642, 462);
  const Uint32 b = Pixel(*blue, 642, 462);
  // The channels are compared with each other, not with fixed values, so shading on the
  // placeholder image may alter the brightness as long as the tint clearly dominates.
  EXPECT_GT((r >> 16) & 0xFF, (r & 0xFF) + 100) << "not tinted red";
  EXPECT_GT(b & 0xFF, ((b >> 16) & 0xFF) + 100) << "not tinted blue";
  // A quarter fill grows from the left: 12 pixels left of the centre it looks like the full image,
  // and 10 pixels right of it like no image at all.
  EXPECT_TRUE(SamePixel(*quarter, *blue, {628, 462}));
  EXPECT_TRUE(SamePixel(*quarter, *none, {650, 462}));

  // A shade on a button's face covers the face as far as it is filled, and nothing
  // at all when empty: it is not a gauge's needle.
  Picture button = render({Color{}, 1.0f, true, false});
  Picture emptyShade = render({Color{0.0f, 0.0f, 0.0f, 0.5f}, 0.0f, true});
  Picture fullShade = render({Color{0.0f, 0.0f, 0.0f, 0.5f}, 1.0f, true});
  ASSERT_TRUE(button && emptyShade && fullShade);
  EXPECT_EQ(DifferingPixels(*button, *emptyShade, 0, 0, 1280, 720), 0);
  // The black shade is half transparent, so the face shows through but must be darker at this
  // point, which lies off the centre.
  EXPECT_FALSE(SamePixel(*button, *fullShade, {620, 480}));
}

TEST_F(DebugView, ButtonShowsItsNameAndWhetherItIsHeld) {
  const auto render = [](const std::string& name, bool held) {
    Scene scene("button", 0);
    GameObject& canvas = AddCanvas(scene);
    GameObject& gas = PlaceUi(scene, canvas, name, {-300.0f, 0.0f});
    gas.AddComponent<Image>();
    auto& button = gas.AddComponent<Button>();
    // The button is pressed directly, without any input event, and the picture must show that
    // state at once.
    if (held) button.Press();
    return Render(scene, "button.png");
  };
  Picture named = render("Gas", false);
  Picture unnamed = render("", false);
  Picture held = render("Gas", true);
  ASSERT_TRUE(named && unnamed && held);
  // The button is centred on (340, 360).
  EXPECT_GT(DifferingPixels(*named, *unnamed, 310, 345, 370, 375), 30);
  // Equal counts mean that the caption changes nothing outside the 80 x 80 pixels around the
  // button's centre.
  EXPECT_EQ(DifferingPixels(*named, *unnamed, 0, 0, 1280, 720), DifferingPixels(*named, *unnamed, 300, 320, 380, 400));
  EXPECT_GT(DifferingPixels(*named, *held, 290, 310, 390, 410), 100);
  // The middle 60 x 60 pixels stay the same, so holding the button has to be shown around the
  // caption and not by recolouring it.
  EXPECT_EQ(DifferingPixels(*named, *held, 310, 330, 370, 390), 0) << "a held button keeps its caption";
}

TEST_F(DebugView, NamesAreShownForWholeObjectsAndLabelsOnly) {
  struct Case {
    const char* name;
    // The builder runs twice, once with a name and once with an empty one. The pictures can differ
    // just by that name, so a difference in bytes means it was drawn.
    std::function<void(Scene&, const std::string&)> build;
    bool nameShows;
  };
  const std::vector<Case> cases = {
      {"object of its own", [](Scene& s, const std::string& n) { Place(s, n, {2.0f, 1.0f}); }, true},
      {"part of a car",
       [](Scene& s, const std::string& n) {
         GameObject& car = Place(s, "", {2.0f, 1.0f});
         AddBox(car, {3.0f, 0.7f});
         GameObject& dust = s.CreateObject(n, &car);
         // The part is placed off the car's body, so a caption drawn by mistake could not hide
         // behind the box.
         dust.transform().SetPosition({1.0f, 0.5f});
       },
       false},
      {"part showing a label",
       [](Scene& s, const std::string& n) {
         GameObject& car = Place(s, "", {2.0f, 1.0f});
         AddBox(car, {3.0f, 0.7f});
         // The label's text is the same in both runs, so what changes the picture here is the name
         // of the child, which is shown because it carries a label.
         AddLabel(s.CreateObject(n, &car), "Press start");
       },
       true},
      {"solid shape", [](Scene& s, const std::string& n) { AddBox(Place(s, n, {2.0f, 1.0f}), {1.0f, 1.0f}); }, false},
      {"trigger",
       [](Scene& s, const std::string& n) { AddBox(Place(s, n, {2.0f, 1.0f}), {1.0f, 1.0f}).SetTrigger(true); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene named("names", 0);
    c.build(named, "Petrol160");
    Scene anonymous("names", 0);
    c.build(anonymous, "");
    const fs::path a = TempFile("named.png");
    const fs::path b = TempFile("anonymous.png");
    std::string error;
    ASSERT_TRUE(SaveDebugScreenshot(named, a, CentredView(), &error)) << error;
    ASSERT_TRUE(SaveDebugScreenshot(anonymous, b, CentredView(), &error)) << error;
    EXPECT_EQ(ReadBytes(a) != ReadBytes(b), c.nameShows);
    fs::remove(a);
    fs::remove(b);
  }

  // Folders of the hierarchy have no place of their own worth marking.
  Scene empty("empty", 0);
  Scene folder("folder", 0);
  GameObject& stages = Place(folder, "Stages", {0.0f, 0.0f});
  // The child lies 500 m away, outside the view, so a mark for the parent is the one thing that
  // could make this picture differ from the empty one.
  folder.CreateObject("Stage1", &stages).transform().SetPosition({500.0f, 0.0f});
  const fs::path a = TempFile("no-folder.png");
  const fs::path b = TempFile("folder.png");
  std::string error;
  ASSERT_TRUE(SaveDebugScreenshot(empty, a, CentredView(), &error)) << error;
  ASSERT_TRUE(SaveDebugScreenshot(folder, b, CentredView(), &error)) << error;
  EXPECT_EQ(ReadBytes(a), ReadBytes(b));
  fs::remove(a);
  fs::remove(b);
}

TEST_F(DebugView, SpritesLieBehindShapesInSortingOrder) {
  const auto render = [](bool withBox) {
    Scene scene("sprites", 0);
    AddCamera(scene);
    // Made in the opposite order to their sorting orders.
    GameObject& front = Place(scene, "Sign", {50.5f, 10.5f});
    auto& red = front.AddComponent<SpriteRenderer>();
    red.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    red.sortingOrder = 2;
    GameObject& back = Place(scene, "Hills", {49.5f, 10.5f});
    // The blue sprite becomes 4 m wide and spans x from 47.5 to 51.5. Unscaled it would end at
    // 50.5, so the sample at 51.3 shows that the scale was used and the one at 51.7 that it was
    // not overdone.
    back.transform().localScale = {2.0f, 1.0f};
    auto& blue = back.AddComponent<SpriteRenderer>();
    blue.color = Color{0.0f, 0.0f, 1.0f, 1.0f};
    blue.size = {2.0f, 1.0f};
    blue.sortingOrder = -5;
    // The small box lies within the red sprite. Its centre must not be red, although the sprite
    // has the highest sorting order in the scene.
    if (withBox) AddBox(Place(scene, "Crate", {50.75f, 10.75f}), {0.3f, 0.3f});
    return Render(scene, "sprites.png");
  };
  Picture sprites = render(false);
  Picture covered = render(true);
  ASSERT_TRUE(sprites && covered);
  const auto at = [&sprites](Vec2 world) {
    const PixelAt p = Seen(world);
    return Pixel(*sprites, p.x, p.y);
  };
  EXPECT_EQ(at({50.3f, 10.3f}), 0xFF0000u) << "the higher order is not in front";
  EXPECT_EQ(at({48.7f, 10.3f}), 0x0000FFu);
  EXPECT_EQ(at({51.3f, 10.3f}), 0x0000FFu) << "the sprite is not scaled with its object";
  EXPECT_NE(at({51.7f, 10.3f}), 0x0000FFu);
  const PixelAt box = Seen({50.75f, 10.75f});
  EXPECT_NE(Pixel(*covered, box.x, box.y), 0xFF0000u) << "a sprite covers a collider";
}

TEST(DebugViewFonts, FindsLatinAndJapaneseFonts) {
  // The search looks at the machine it runs on, so this test needs a Latin and a Japanese font to
  // be installed there.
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
    // The flag of a run is true when its text needs the fallback font.
    Runs runs;
  };
  // A space stays in the run it follows, so "ゴール " keeps its blank and a phrase is not cut at each
  // word. Bytes that are not valid UTF-8 become the replacement character EF BF BD: one for a
  // stray byte, one for a cut-off sequence. The literals are written in two pieces because a hex
  // escape would otherwise swallow the B after it.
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

  // This test does not use the fixture above, so it silences the log itself while a font set with
  // a missing file is made, and turns it on again afterwards.
  Log::SetEchoToStderr(false);
  FontSet latinOnly({FontSet::Discover().primary, TempFile("no-such-font.ttf")});
  Log::SetEchoToStderr(true);
  // With no fallback to turn to, the Japanese text stays in the primary run instead of being
  // dropped or split off.
  EXPECT_EQ(latinOnly.SplitRuns("Go ゴール"), (Runs{{"Go ゴール", false}}));
}

}  // namespace
