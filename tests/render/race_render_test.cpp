/*
 * Draws a started race offscreen and judges the picture by pixel statistics, with no stored
 * reference image to compare against. Each test calls StartRace first, then renders the scene one
 * or more times, changing a single thing between renders: the car, the camera size or the
 * daylight. Thresholds are kept loose so that the art can change without breaking them, while the
 * repeat test asks for exact equality.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "PixelStats.h"
#include "RaceFixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ArtLibrary.h"
#include "vehicle/CarController.h"

namespace {

// Opened as binary so that no line ending is translated; a file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RaceRenderTest : public RaceFixture {};

TEST_F(RaceRenderTest, TheRaceIsDrawnWithTheCarWhereItDrives) {
  StartRace();
  const RenderedFrame frame = Render();
  ASSERT_EQ(frame.pixels.size(), 1280u * 720u);
  // A blank or single-colour frame would fail here before anything is said about the car.
  EXPECT_GT(PixelStats::DistinctColours(frame), 300u);

  const CarController* car = CarController::instance.get();
  ASSERT_NE(car, nullptr);
  const Vec2 at = OnScreen(scene(), car->transform().position());
  const auto x = static_cast<int>(at.x);
  const auto y = static_cast<int>(at.y);
  // Keeps the sample box, 20 px to either side of the car, well inside the 1280 px width.
  ASSERT_GT(x, 100);
  ASSERT_LT(x, 1180);
  const PixelStats::Mean carArea = PixelStats::MeanOf(frame, x - 20, y - 10, x + 20, y + 10);
  const PixelStats::Mean sky = PixelStats::MeanOf(frame, 600, 160, 680, 200);
  EXPECT_GT(carArea.DistanceTo(sky), 80.0);

  // The same place with the car hidden shows something else: what was there is the car.
  const_cast<GameObject&>(car->gameObject()).SetActive(false);
  // The race does not advance between the two renders, so x and y still mark the same spot.
  const RenderedFrame without = Render();
  EXPECT_GT(PixelStats::MeanOf(without, x - 20, y - 10, x + 20, y + 10).DistanceTo(carArea), 60.0);
}

TEST_F(RaceRenderTest, TheSameSceneGivesTheSameBytes) {
  StartRace("en", 90);
  const RenderedFrame first = Render();
  const RenderedFrame second = Render();
  EXPECT_EQ(first.pixels, second.pixels);

  // Equal pixels are not enough: the written PNG must repeat byte for byte as well.
  std::string error;
  const auto a = dir_.path() / "a.png";
  const auto b = dir_.path() / "b.png";
  ASSERT_TRUE(SaveSceneScreenshot(scene(), a, {}, &error)) << error;
  ASSERT_TRUE(SaveSceneScreenshot(scene(), b, {}, &error)) << error;
  const std::string bytes = ReadBytes(a);
  // Two unreadable files would both give an empty string and compare equal, so the size is checked
  // first.
  EXPECT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes, ReadBytes(b));
}

TEST_F(RaceRenderTest, TheCameraSizeDecidesHowMuchIsSeen) {
  StartRace("en", 60);
  Camera* camera = Camera::Main(scene());
  ASSERT_NE(camera, nullptr);
  // The paint is looked up by the car's object name. Its channels run from 0 to 1, hence the
  // factor 255 below.
  const Color paint = ArtLibrary::Default().CarPaint(CarController::instance->gameObject().name);
  const auto paintPixels = [&](const RenderedFrame& f) {
    return PixelStats::CountNear(f, static_cast<int>(paint.r * 255), static_cast<int>(paint.g * 255),
                                 static_cast<int>(paint.b * 255), 12);
  };
  camera->orthographicSize = 7.0f;
  const long near = paintPixels(Render());
  camera->orthographicSize = 14.0f;
  const long far = paintPixels(Render());
  // Enough pixels for a steady ratio, and it rules out dividing by zero.
  ASSERT_GT(near, 1000);
  // Twice the size on each axis: a quarter of the area.
  EXPECT_NEAR(static_cast<double>(far) / near, 0.25, 0.08);
}

TEST_F(RaceRenderTest, TheSkyDarkensAsDaylightRunsOut) {
  StartRace("en", 10);
  RenderOptions day;
  RenderOptions dusk;
  dusk.daylight = 0.5f;
  RenderOptions night;
  night.daylight = 0.0f;
  // All three means come from the same full-width band, rows 150 to 200.
  const double dayBright = PixelStats::MeanOf(Render(day), 0, 150, 1280, 200).Brightness();
  const double duskBright = PixelStats::MeanOf(Render(dusk), 0, 150, 1280, 200).Brightness();
  const double nightBright = PixelStats::MeanOf(Render(night), 0, 150, 1280, 200).Brightness();
  EXPECT_LT(duskBright, dayBright);
  // Dusk has merely to be darker than day, but night must fall below 40% of it: a day of 200 needs
  // a night under 80.
  EXPECT_LT(nightBright, dayBright * 0.4);
}

TEST_F(RaceRenderTest, AScreenshotOutOfRangeOrUnwritableFailsWithAReason) {
  StartRace("en", 1);
  std::string error;
  RenderOptions huge;
  // A width of zero lies outside the range from below, whatever the variable's name suggests.
  huge.width = 0;
  EXPECT_FALSE(RenderSceneOffscreen(scene(), huge, &error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
  // Cleared so that the next search cannot match text left by the first failure.
  error.clear();
  // Nothing here creates the folder "missing", so the file cannot be opened for writing.
  EXPECT_FALSE(SaveSceneScreenshot(scene(), dir_.path() / "missing" / "x.png", {}, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
