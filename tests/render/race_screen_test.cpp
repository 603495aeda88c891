/*
 * Checks what the player sees and can touch on the race screen: canvas order, anchoring on other
 * screen shapes, the pressed look, controls hidden under windows, and the shipped clips over time.
 * Pictures come from RenderSceneOffscreen and touches from UiLayout::ButtonAt, and the two must
 * agree on which element is on top and where. The screen shape is set through a static call and so
 * outlives a test, which is why a fixture puts it back. The clip tests step their own TweenClock,
 * and one hands it to the renderer to see the pose in the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PixelStats.h"
#include "platform/animation/Animation.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TweenClock.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HideUnderWindows.h"
#include "platform/ui/Image.h"

namespace {

// A camera and whatever canvases a test puts up.
class RaceScreenTest : public ::testing::Test {
 protected:
  RaceScreenTest() : scene_("Screen", 0) { scene_.CreateObject("Camera").AddComponent<Camera>(); }
  // Restores the default shape, or the next test would be laid out for the screen this one left
  // behind.
  ~RaceScreenTest() override { UiLayout::SetScreen({}); }

  GameObject& AddCanvas(const char* name, int order) {
    GameObject& object = scene_.CreateObject(name);
    object.AddComponent<Canvas>().sortingOrder = order;
    return object;
  }
  // A full-size square of one colour, pressable.
  Button& AddSquare(GameObject& canvas, const char* name, Color color) {
    GameObject& object = scene_.CreateObject(name, &canvas);
    Image& image = object.AddComponent<Image>();
    image.sprite = "ui.black";
    image.color = color;
    return object.AddComponent<Button>();
  }

  Scene scene_;
};

TEST_F(RaceScreenTest, AWindowCanvasIsDrawnAndTouchedOverTheRaceWhateverTheSceneOrder) {
  GameObject& windows = AddCanvas("WindowCanvas", 10);
  GameObject& race = AddCanvas("Canvas", 0);  // made later, so it would come out on top by scene order
  Button& window = AddSquare(windows, "Window", {1.0f, 0.0f, 0.0f, 1.0f});
  AddSquare(race, "Gas", {0.0f, 0.0f, 1.0f, 1.0f});
  std::string error;
  const auto frame = RenderSceneOffscreen(scene_, {}, &error);
  ASSERT_TRUE(frame) << error;
  // An 80 by 80 patch round the middle of the 1280 by 720 picture, where the two squares overlap.
  // Red there means the window is on top; blue would mean Gas is.
  const PixelStats::Mean middle = PixelStats::MeanOf(*frame, 600, 320, 680, 400);
  EXPECT_GT(middle.r, 200.0);
  EXPECT_LT(middle.b, 50.0);
  // The same order has to hold for touches: (0, 0) is the middle of the screen, over both buttons.
  EXPECT_EQ(UiLayout::ButtonAt(scene_, {0.0f, 0.0f}, ArtLibrary::Default()), &window);
}

// One screen shape and the shift expected on it. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct ShiftCase {
  const char* name;
  int width;
  int height;
  Vec2 bottomRight;  // how far an element anchored to that corner moves, reference pixels
};

class AnchorShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(AnchorShiftTest, AnAnchoredElementMovesWithItsEdge) {
  const UiLayout::Screen screen{GetParam().width, GetParam().height};
  // Edges are given as signs, x to the right and y up, so (1, -1) is the bottom right corner.
  const Vec2 shift = screen.AnchorShift({1.0f, -1.0f});
  EXPECT_NEAR(shift.x, GetParam().bottomRight.x, 0.01f);
  EXPECT_NEAR(shift.y, GetParam().bottomRight.y, 0.01f);
  // The opposite corner must move by the same amount the other way, and a centred element not at
  // all.
  const Vec2 other = screen.AnchorShift({-1.0f, 1.0f});
  EXPECT_NEAR(other.x, -shift.x, 0.01f);
  EXPECT_NEAR(other.y, -shift.y, 0.01f);
  EXPECT_EQ(screen.AnchorShift({0.0f, 0.0f}), Vec2{});
}

// The layout is 1280 by 720 reference pixels, so a screen's half size is compared with 640 by 360.
// The phone is 1080 high, a scale of 1.5: 2340 / 1.5 = 1560, half is 780, less 48 and 640 gives
// 92. The tablet fits by width at 0.8: 768 / 0.8 = 960 high, half is 480, so the bottom edge lies
// 120 lower. At 16:9 the shift stays 0 and the margin is not taken off.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AnchorShiftTest,
    ::testing::Values(ShiftCase{"Wide16by9", 1920, 1080, {0.0f, 0.0f}},
                      // 1560 reference pixels across, less the notch margin on each side.
                      ShiftCase{"Phone19p5by9", 2340, 1080, {780.0f - 48.0f - 640.0f, 0.0f}},
                      ShiftCase{"Tablet4by3", 1024, 768, {0.0f, -120.0f}},
                      ShiftCase{"Ultrawide21by9", 2560, 1080, {(2560.0f / 1.5f) / 2.0f - 48.0f - 640.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceScreenTest, AFingerHitsAnAnchoredButtonWhereTheScreenShowsIt) {
  GameObject& race = AddCanvas("Canvas", 0);
  GameObject& gas = scene_.CreateObject("Gas", &race);
  gas.transform().SetPosition({560.0f, -280.0f});
  gas.AddComponent<Anchor>().edge = {1.0f, -1.0f};
  Button& button = gas.AddComponent<Button>();
  const ArtLibrary& art = ArtLibrary::Default();
  UiLayout::SetScreen({2340, 1080});  // 92 reference pixels further right than on 16:9
  // 560 + 92 = 652 is where the button is shown, and a touch has to be given there.
  EXPECT_EQ(UiLayout::ButtonAt(scene_, {652.0f, -280.0f}, art), &button);
  // 40 left of the unshifted place is 132 from where the button now stands, so it misses.
  EXPECT_EQ(UiLayout::ButtonAt(scene_, {560.0f - 40.0f, -280.0f}, art), nullptr);
  // A 16:9 screen has no shift, and the button answers at its own position again.
  UiLayout::SetScreen({1280, 720});
  EXPECT_EQ(UiLayout::ButtonAt(scene_, {560.0f, -280.0f}, art), &button);
}

TEST_F(RaceScreenTest, AHeldButtonIsDrawnPressed) {
  GameObject& race = AddCanvas("Canvas", 0);
  GameObject& gas = scene_.CreateObject("Gas", &race);
  gas.AddComponent<Image>().sprite = "ui.Gas";
  Button& button = gas.AddComponent<Button>();
  std::string error;
  const auto up = RenderSceneOffscreen(scene_, {}, &error);
  // There is no release, so the button is still held when the second picture is drawn.
  button.Press();
  const auto down = RenderSceneOffscreen(scene_, {}, &error);
  ASSERT_TRUE(up && down) << error;
  // The lit ring round the face: pale yellow pixels that only a held button has.
  const auto ring = [](const RenderedFrame& f) {
    int count = 0;
    for (const std::uint32_t p : f.pixels) {
      if (PixelStats::R(p) > 220 && PixelStats::G(p) > 210 && PixelStats::B(p) > 100 && PixelStats::B(p) < 190) ++count;
    }
    return count;
  };
  // None at all while the button is up shows that this colour range picks out the ring and not
  // some other part of the art.
  EXPECT_EQ(ring(*up), 0);
  EXPECT_GT(ring(*down), 100);
}

TEST_F(RaceScreenTest, WindowsHideTheControlsAndGiveBackOnlyWhatTheyHid) {
  GameObject& lock = scene_.CreateObject("LockWin");
  lock.SetActive(false);
  GameObject& controls = scene_.CreateObject("RaceControls");
  GameObject& rocket = scene_.CreateObject("WorldScreen");
  rocket.SetActive(false);  // hidden by the game itself (a car without a launcher)
  HideUnderWindows& cover = scene_.CreateObject("WindowCanvas").AddComponent<HideUnderWindows>();
  cover.windows = {Ref<GameObject>(&lock)};
  cover.hide = {Ref<GameObject>(&controls), Ref<GameObject>(&rocket)};

  // Called by hand, once after each change, in place of the frame loop. With no window open the
  // first call must leave everything as it is.
  cover.LateUpdate();
  EXPECT_TRUE(controls.activeSelf());
  lock.SetActive(true);
  cover.LateUpdate();
  EXPECT_FALSE(controls.activeSelf());
  lock.SetActive(false);
  cover.LateUpdate();
  EXPECT_TRUE(controls.activeSelf());
  // The rocket was already off when the window opened, so closing it must not switch the rocket
  // on.
  EXPECT_FALSE(rocket.activeSelf());
}

// The shipped clips, looked at as the window would over time.
class ShippedClipTest : public ::testing::Test {
 protected:
  ShippedClipTest() : scene_("Clips", 0) {}
  // The pose `seconds` on; a clip played since the last look starts now.
  TweenClock::Pose After(GameObject& object, float seconds) {
    // A step of no length lets the clock notice a newly played clip at its very start, before any
    // time is counted.
    clock_.Advance(scene_, 0.0f, ArtLibrary::Default());
    // Walks in steps of 0.05 s. The small tolerance keeps rounding in the sum from adding a step:
    // 1.0 takes 20 steps, and 0 takes none.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) clock_.Advance(scene_, 0.05f, ArtLibrary::Default());
    return clock_.PoseOf(object, ArtLibrary::Default());
  }
  Scene scene_;
  // Runs on from one After call to the next, so their seconds add up.
  TweenClock clock_;
};

TEST_F(ShippedClipTest, TheNoticeBannerSlidesInHoldsAndFadesAway) {
  GameObject& banner = scene_.CreateObject("NoticeBanner");
  Animation& animation = banner.AddComponent<Animation>();
  // A look before Play, since a clip found playing at the first look is shown at its end.
  clock_.Advance(scene_, 0.0f, ArtLibrary::Default());
  animation.Play("ShowNotice");
  const TweenClock::Pose start = After(banner, 0.0f);
  EXPECT_GT(start.offset.x, 300.0f);  // off to the right
  const TweenClock::Pose held = After(banner, 1.0f);
  EXPECT_FLOAT_EQ(held.offset.x, 0.0f);
  EXPECT_FLOAT_EQ(held.alpha, 1.0f);
  // Three seconds after the last look, so 4 s into the clip.
  const TweenClock::Pose gone = After(banner, 3.0f);
  EXPECT_FLOAT_EQ(gone.alpha, 0.0f);
  animation.Play("ShowNotice");  // the next notice brings it back
  EXPECT_FLOAT_EQ(After(banner, 1.0f).alpha, 1.0f);
}

TEST_F(ShippedClipTest, TheCameraShakesUntilSteadyAndABlastJoltsItOnce) {
  GameObject& camera = scene_.CreateObject("SceneCamera");
  Animation& animation = camera.AddComponent<Animation>();
  clock_.Advance(scene_, 0.0f, ArtLibrary::Default());
  animation.Play("Shake");
  float largest = 0.0f;
  // A shake passes through small offsets, so a single look could miss it. The largest of 40 looks
  // over 2 s is kept instead.
  for (int i = 0; i < 40; ++i) largest = std::max(largest, After(camera, 0.05f).offset.Length());
  EXPECT_GT(largest, 0.1f);  // metres
  // Two looks 0.05 s apart are added, as one alone might fall just where the offset is zero.
  EXPECT_GT(After(camera, 5.0f).offset.Length() + After(camera, 0.05f).offset.Length(), 0.0f);  // still shaking
  animation.Play("Steady");
  EXPECT_FLOAT_EQ(After(camera, 1.0f).offset.Length(), 0.0f);
  animation.Play("CamExplosion");
  // Reset, or the peak of the earlier shake could meet the check meant for the blast.
  largest = 0.0f;
  for (int i = 0; i < 6; ++i) largest = std::max(largest, After(camera, 0.05f).offset.Length());
  EXPECT_GT(largest, 0.2f);
  // The blast plays once and does not repeat: a second later the offset is exactly zero.
  EXPECT_FLOAT_EQ(After(camera, 1.0f).offset.Length(), 0.0f);
}

TEST_F(ShippedClipTest, ABlastJoltsTheDrawnViewAndTheViewSettles) {
  GameObject& camera = scene_.CreateObject("SceneCamera");
  camera.AddComponent<Camera>();
  Animation& animation = camera.AddComponent<Animation>();
  GameObject& crate = scene_.CreateObject("Crate");
  SpriteRenderer& sprite = crate.AddComponent<SpriteRenderer>();
  sprite.sprite = "world.box";
  sprite.size = {3.0f, 3.0f};
  std::string error;
  // All three pictures are drawn with the same clock, so they can differ only by the pose it holds
  // at the time.
  const auto still = RenderSceneOffscreen(scene_, {}, &error, nullptr, &clock_);
  clock_.Advance(scene_, 0.0f, ArtLibrary::Default());
  animation.Play("CamExplosion");
  // The returned pose is not needed; the call is there to move the clock into the jolt.
  After(camera, 0.05f);
  const auto jolted = RenderSceneOffscreen(scene_, {}, &error, nullptr, &clock_);
  After(camera, 1.0f);
  const auto settled = RenderSceneOffscreen(scene_, {}, &error, nullptr, &clock_);
  ASSERT_TRUE(still && jolted && settled) << error;
  EXPECT_NE(still->pixels, jolted->pixels);
  // Equal to the last pixel, so the pose must come back to exactly nothing, not merely close to
  // it.
  EXPECT_EQ(still->pixels, settled->pixels);
  EXPECT_EQ(camera.transform().position(), Vec2{});  // the game's camera never moved
}

// Each description breaks one rule: an empty list of keys, a time that goes back from 1 to 0.5,
// and an offset given as a lone number. The reason need only contain the words listed.
TEST(TweenKeysTest, BadKeysAreRefusedWithAReason) {
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"tweens": {"A": {"keys": []}}})", "list of keys"},
      {R"({"tweens": {"A": {"keys": [{"t": 1}, {"t": 0.5}]}}})", "time order"},
      {R"({"tweens": {"A": {"keys": [{"t": 0, "offset": 3}]}}})", "offset"},
  };
  for (const auto& c : cases) {
    // A new library for each case, so nothing carries over from the one before.
    ArtLibrary art;
    std::string error;
    EXPECT_FALSE(art.AddFromJson(c.json, &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

}  // namespace
