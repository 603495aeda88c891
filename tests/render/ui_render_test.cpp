/*
 * Builds small scenes in memory, renders them offscreen and judges the pixels, either by comparing
 * whole frames or by the mean colour of a block. The fixture supplies a camera and a canvas, and
 * each test adds what it wants to see before it renders. No stored image is involved: frames are
 * held against each other, or against colours and thresholds given in the test. The last two tests
 * draw nothing and only load descriptions into an art library or look names up in the default one.
 */
#include <gtest/gtest.h>

#include <string>

#include "PixelStats.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// A bare scene: a camera, and a canvas to put UI on.
class UiRenderTest : public ::testing::Test {
 protected:
  UiRenderTest() : scene_("UiTest", 0) {
    scene_.CreateObject("Camera").AddComponent<Camera>();
    canvas_ = &scene_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  // A failed render is recorded with its reason and gives an empty frame, so the calling test goes
  // on instead of dereferencing a missing one.
  RenderedFrame Render() {
    std::string error;
    auto frame = RenderSceneOffscreen(scene_, {}, &error);
    EXPECT_TRUE(frame) << error;
    return frame ? *frame : RenderedFrame{};
  }
  // Needs AddLabel first, as label_ is null until then. The same label is used again for each
  // text, so two frames differ only by what it says.
  RenderedFrame RenderLabel(const std::string& text) {
    label_->text = text;
    return Render();
  }
  void AddLabel() {
    GameObject& object = scene_.CreateObject("Label", canvas_);
    label_ = &object.AddComponent<Text>();
    label_->fontSize = 80.0f;
    label_->color = Color{0.0f, 0.0f, 0.0f, 1.0f};
  }

  Scene scene_;
  GameObject* canvas_ = nullptr;
  Text* label_ = nullptr;
};

// Each glyph of a script drawn on its own: a font without it would draw the same
// box for all of them, so distinct letters must give distinct images.
TEST_F(UiRenderTest, JapaneseAndRussianLabelsDrawTheirGlyphs) {
  AddLabel();
  // The same scene without text is the baseline: a letter whose frame equals it has painted
  // nothing.
  const RenderedFrame blank = RenderLabel("");
  const struct {
    const char* script;
    std::vector<std::string> letters;
  } cases[] = {{"Japanese", {"日", "本", "語", "あ"}}, {"Russian", {"Д", "ж", "я", "Ф"}}};
  for (const auto& c : cases) {
    std::vector<RenderedFrame> frames;
    for (const std::string& letter : c.letters) {
      frames.push_back(RenderLabel(letter));
      EXPECT_NE(frames.back().pixels, blank.pixels) << c.script << " " << letter << " drew nothing";
    }
    // Each pair is compared once, so four letters give six comparisons for a script.
    for (std::size_t i = 0; i < frames.size(); ++i) {
      for (std::size_t j = i + 1; j < frames.size(); ++j) {
        EXPECT_NE(frames[i].pixels, frames[j].pixels)
            << c.script << ": " << c.letters[i] << " and " << c.letters[j] << " look the same (boxes?)";
      }
    }
  }
}

TEST_F(UiRenderTest, AnImageFilledHalfwayCoversOnlyItsLeftHalf) {
  GameObject& object = scene_.CreateObject("Bar", canvas_);
  Image& image = object.AddComponent<Image>();
  image.sprite = "ui.black";  // a full-screen black overlay
  image.color = Color{0.0f, 0.0f, 0.0f, 1.0f};
  image.fillAmount = 0.5f;
  const RenderedFrame frame = Render();
  // The overlay is wider than the screen, so its middle is off the centre: look at
  // the far left (covered) and the far right (not).
  EXPECT_LT(PixelStats::MeanOf(frame, 0, 300, 100, 400).Brightness(), 5.0);
  // The two limits work together: an overlay that is missing fails on the left, and one that
  // ignores fillAmount fails here.
  EXPECT_GT(PixelStats::MeanOf(frame, 1180, 300, 1280, 400).Brightness(), 100.0);
}

TEST_F(UiRenderTest, AnUnknownSpriteIsDrawnAsANeutralShape) {
  // Made without the canvas as parent, so the sprite stands in the world and its size is in
  // metres.
  GameObject& object = scene_.CreateObject("Mystery");
  auto& sprite = object.AddComponent<SpriteRenderer>();
  sprite.sprite = "no.such.sprite";
  sprite.size = {4.0f, 4.0f};
  const RenderedFrame frame = Render();
  // Taken from the library rather than written out, so the fallback art can change its colour
  // without breaking the test. Its channels run from 0 to 1 and the frame's from 0 to 255, hence
  // the factor below.
  const Color grey = ArtLibrary::Default().Fallback().shapes.front().color;
  const PixelStats::Mean centre = PixelStats::MeanOf(frame, 630, 350, 650, 370);
  EXPECT_NEAR(centre.r, grey.r * 255, 3.0);
  EXPECT_NEAR(centre.b, grey.b * 255, 3.0);
  // And nothing outside its 4 x 4 m (about 200 px at the default camera size).
  EXPECT_GT(PixelStats::MeanOf(frame, 1000, 350, 1020, 370).DistanceTo(centre), 40.0);
}

TEST(ArtLibraryTest, BadDescriptionsAreRefusedWithAReason) {
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"sprites": {"a": {"shapes": [{"circle": [0, 0]}]}}})", "radius"},
      {R"({"sprites": {"a": {"shapes": [{"polygon": [[0, 0], [1, 1]]}]}}})", "3 points"},
      {R"({"sprites": {"a": {"shapes": [{"rect": [0, 0, 1, 1], "color": [1]}]}}})", "colour"},
      {R"({"tweens": {"ShowWin": {"seconds": 0}}})", "positive"},
  };
  for (const auto& c : cases) {
    // A new library for each case, so nothing an earlier description left behind can affect the
    // next.
    ArtLibrary art;
    std::string error;
    EXPECT_FALSE(art.AddFromJson(c.json, &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(ArtLibraryTest, TheShippedArtDescribesEverySpriteTheRaceNames) {
  const ArtLibrary& art = ArtLibrary::Default();
  for (const char* name : {"background.sky", "background.mountains", "background.hills", "petrol.can", "finish.flag",
                           "car.wheel", "car.body", "ui.Gas", "ui.Boost", "ui.TiltLeft", "ui.TiltRight", "ui.Pause",
                           "ui.gauge", "ui.needle", "ui.life", "ui.warning", "ui.Resume", "ui.Rescue"}) {
    EXPECT_NE(art.FindSprite(name), nullptr) << name;
  }
  for (const char* clip : {"ShowWin", "HideWin", "ShowBut", "HideBut", "Lock", "UnLock", "SelectStage", "HideStage",
                           "ShowExitWin", "HideExitWin", "TooSlow", "TooSlowFalse", "EndFuel2", "Transaction2"}) {
    EXPECT_NE(art.FindTween(clip), nullptr) << clip;
  }
}

}  // namespace
