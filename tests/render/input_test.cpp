/*
 * Feeds made-up touches and key events to a PointerRouter and a KeyBindings and checks which
 * buttons react. Both are built on the same ControlHolds, which is how a key and a finger on one
 * button are counted together. Results are read in two ways: isHeld tells the state now, and log_
 * keeps the order of presses and releases. Down, Move and KeyDown are given the scene, while Up
 * and KeyUp take just the finger or key that an earlier call brought in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/input/ControlHolds.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/PointerRouter.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

// The race's controls where Map1 puts them, each logging its presses and releases.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : scene_("InputTest", 0), pointers_(holds_, art_), keys_(holds_) {
    canvas_ = &scene_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
    AddButton("Gas", {520, -250}, "ui.Gas");
    AddButton("TiltLeft", {-540, -250}, "ui.TiltLeft");
    AddButton("Pause", {580, 310}, "ui.Pause");
    resume_ = AddButton("Resume", {0, -40}, "ui.Resume");
    // Starts hidden, so Escape reaches Pause until a test shows it.
    resume_->SetActive(false);
  }
  GameObject* AddButton(const std::string& name, Vec2 at, const std::string& sprite) {
    GameObject& object = scene_.CreateObject(name, canvas_);
    object.transform().localPosition = at;
    object.AddComponent<Image>().sprite = sprite;
    Button& button = object.AddComponent<Button>();
    // The name is captured by copy: the parameter is a reference that may be gone by the time the
    // button is pressed.
    button.onPress.push_back([this, name] { log_.push_back("press " + name); });
    button.onRelease.push_back([this, name] { log_.push_back("release " + name); });
    return &object;
  }
  // The name must belong to an object with a Button, since neither lookup is checked; hidden
  // objects are found too.
  Button& ButtonNamed(const std::string& name) {
    return *scene_.FindIncludingInactive(name)->GetComponent<Button>();
  }

  const ArtLibrary& art_ = ArtLibrary::Default();
  Scene scene_;
  // Declared before pointers_ and keys_, which are built from it: members are constructed in the
  // order they are declared.
  ControlHolds holds_;
  PointerRouter pointers_;
  KeyBindings keys_;
  GameObject* canvas_ = nullptr;
  GameObject* resume_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(InputTest, TwoFingersHoldGasAndTiltTogether) {
  pointers_.Down(scene_, 1, {520, -250});
  pointers_.Down(scene_, 2, {-540, -250});
  EXPECT_TRUE(ButtonNamed("Gas").isHeld());
  EXPECT_TRUE(ButtonNamed("TiltLeft").isHeld());
  // Lifting one finger lets go of its own button alone; Gas stays with finger 1.
  pointers_.Up(2);
  EXPECT_TRUE(ButtonNamed("Gas").isHeld());
  EXPECT_FALSE(ButtonNamed("TiltLeft").isHeld());
  pointers_.Up(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"press Gas", "press TiltLeft", "release TiltLeft", "release Gas"}));
}

TEST_F(InputTest, AFingerSlidingOffReleasesAndSlidingOnDoesNotPress) {
  pointers_.Down(scene_, 7, {520, -250});
  pointers_.Move(scene_, 7, {540, -230});  // still on the round button
  EXPECT_TRUE(ButtonNamed("Gas").isHeld());
  // 220 px left of the centre, well off the button, with the finger still down.
  pointers_.Move(scene_, 7, {300, -250});
  EXPECT_FALSE(ButtonNamed("Gas").isHeld());
  // Coming back is no new press: that takes another Down, so the log ends with one press and one
  // release.
  pointers_.Move(scene_, 7, {520, -250});
  EXPECT_FALSE(ButtonNamed("Gas").isHeld());
  EXPECT_EQ(log_, (std::vector<std::string>{"press Gas", "release Gas"}));
}

TEST_F(InputTest, TouchesHitTheButtonAsDrawnNotItsBox) {
  // ui.Gas is a round 120 px button: its box's corner is off the disc.
  const struct {
    Vec2 at;
    bool hits;
  } cases[] = {{{520, -250}, true}, {{575, -250}, true}, {{570, -200}, false}, {{520, -315}, false}};
  // Distances from the centre at (520, -250), against a radius of 60: 55 is a hit; 50 across and
  // 50 up is about 71, off the disc though inside the box; 65 below is outside both.
  for (const auto& c : cases) {
    pointers_.Down(scene_, 1, c.at);
    EXPECT_EQ(ButtonNamed("Gas").isHeld(), c.hits) << c.at.x << ", " << c.at.y;
    pointers_.Up(1);
  }
}

TEST_F(InputTest, AKeyAndAFingerOnOneButtonReleaseItWithTheLastOfThem) {
  // The holders of Gas go Up; Up and mouse; Up, mouse and W; mouse and W; W; none. The button is
  // pressed with the first and released with the last, so the log has one of each.
  keys_.KeyDown(scene_, KeyBindings::Key::Up);
  pointers_.Down(scene_, PointerRouter::kMouse, {520, -250});
  keys_.KeyDown(scene_, KeyBindings::Key::W);  // a second key on the same control
  keys_.KeyUp(KeyBindings::Key::Up);
  pointers_.Up(PointerRouter::kMouse);
  EXPECT_TRUE(ButtonNamed("Gas").isHeld());
  keys_.KeyUp(KeyBindings::Key::W);
  EXPECT_FALSE(ButtonNamed("Gas").isHeld());
  EXPECT_EQ(log_, (std::vector<std::string>{"press Gas", "release Gas"}));
}

TEST_F(InputTest, EscapePausesAndThenResumesWhileThePauseWindowIsOpen) {
  keys_.KeyDown(scene_, KeyBindings::Key::Escape);
  keys_.KeyUp(KeyBindings::Key::Escape);
  resume_->SetActive(true);
  // Pause is still active here, yet the key goes to Resume as soon as that is showing.
  keys_.KeyDown(scene_, KeyBindings::Key::Escape);
  keys_.KeyUp(KeyBindings::Key::Escape);
  EXPECT_EQ(log_, (std::vector<std::string>{"press Pause", "release Pause", "press Resume", "release Resume"}));
}

TEST_F(InputTest, KeysWithoutTheirButtonAndDisabledButtonsDoNothing) {
  keys_.KeyDown(scene_, KeyBindings::Key::R);  // no Rocket in this scene
  ButtonNamed("Gas").interactable = false;
  keys_.KeyDown(scene_, KeyBindings::Key::Up);
  // A finger and a key both try the disabled button, and the empty log covers the two at once.
  pointers_.Down(scene_, 1, {520, -250});
  EXPECT_TRUE(log_.empty());
}

}  // namespace
