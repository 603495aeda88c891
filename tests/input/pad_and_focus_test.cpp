/*
 * Gamepad input is tested here in two roles: holding on-screen controls with triggers, sticks and
 * buttons, and moving a focus between buttons to click them. The cases place buttons on a canvas,
 * feed in device events, then check which buttons are held, which one has the focus, or what the
 * button callbacks wrote to a shared log, in order. The pad and the keyboard bindings are built on
 * one ControlHolds, so a control pressed from both devices can be checked as one hold. The last
 * case sends events through the router, before and after the time scale is set to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/input/ControlHolds.h"
#include "platform/input/FocusNavigator.h"
#include "platform/input/GamepadRouter.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/PadBindings.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

// A canvas of logged buttons, placed by the test.
class PadAndFocusTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, so holds_ and art_ have to stay above
  // pad_, keys_ and focus_, which are given them here.
  PadAndFocusTest() : scene_("PadTest", 0), pad_(holds_), keys_(holds_), focus_(art_) {
    canvas_ = &scene_.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  // Returns the object so that a case can hide or disable it. The callbacks copy the name, because
  // they run long after this call has returned and a reference to the argument would dangle.
  GameObject* AddButton(const std::string& name, Vec2 at) {
    GameObject& object = scene_.CreateObject(name, canvas_);
    object.transform().localPosition = at;
    object.AddComponent<Image>().sprite = "ui.Pause";
    Button& button = object.AddComponent<Button>();
    button.onPress.push_back([this, name] { log_.push_back("press " + name); });
    button.onRelease.push_back([this, name] { log_.push_back("release " + name); });
    button.onClick.push_back([this, name] { log_.push_back("click " + name); });
    return &object;
  }
  // Positions are relative to the canvas centre and y grows upwards, so the driving buttons at
  // -250 are near the bottom and Pause at 310 is near the top.
  void AddRaceControls() {
    for (const auto& [name, at] : std::vector<std::pair<std::string, Vec2>>{
             {"Gas", {520, -250}}, {"Boost", {380, -260}}, {"TiltLeft", {-540, -250}}, {"TiltRight", {-400, -250}},
             {"Pause", {580, 310}}, {"Rocket", {380, -100}}}) {
      AddButton(name, at);
    }
  }
  // The name must be that of a button the case has added: the result of Find is used without a
  // check.
  bool Held(const std::string& name) { return scene_.Find(name)->GetComponent<Button>()->isHeld(); }

  const ArtLibrary& art_ = ArtLibrary::Default();
  Scene scene_;
  ControlHolds holds_;
  PadBindings pad_;
  KeyBindings keys_;
  FocusNavigator focus_;
  GameObject* canvas_ = nullptr;
  // Lines such as "press Gas", in the order the callbacks ran, for the buttons made by AddButton.
  std::vector<std::string> log_;
};

TEST_F(PadAndFocusTest, TheTriggerHoldsTheGasAndTheStickTiltsWithoutChatterNearItsThreshold) {
  AddRaceControls();
  // 0.4 is too little to start a hold but enough to keep one, as the same value shows after 0.9.
  // With one threshold for both, a trigger resting near it would press and release over and over.
  pad_.AxisMotion(scene_, PadBindings::Axis::RightTrigger, 0.4f);
  EXPECT_FALSE(Held("Gas"));
  pad_.AxisMotion(scene_, PadBindings::Axis::RightTrigger, 0.9f);
  EXPECT_TRUE(Held("Gas"));
  pad_.AxisMotion(scene_, PadBindings::Axis::RightTrigger, 0.4f);  // eased a little: still held
  EXPECT_TRUE(Held("Gas"));
  pad_.AxisMotion(scene_, PadBindings::Axis::RightTrigger, 0.1f);
  EXPECT_FALSE(Held("Gas"));

  pad_.AxisMotion(scene_, PadBindings::Axis::LeftX, -0.8f);
  EXPECT_TRUE(Held("TiltLeft"));
  // The stick jumps from -0.8 to 0.8 with no event at zero between them, so this one event must
  // release the left tilt and press the right.
  pad_.AxisMotion(scene_, PadBindings::Axis::LeftX, 0.8f);  // straight across
  EXPECT_FALSE(Held("TiltLeft"));
  EXPECT_TRUE(Held("TiltRight"));
  pad_.AxisMotion(scene_, PadBindings::Axis::LeftX, 0.0f);
  // Gas has a single press although the trigger reported two values during the hold, and TiltLeft
  // is released before TiltRight is pressed.
  EXPECT_EQ(log_, (std::vector<std::string>{"press Gas", "release Gas", "click Gas", "press TiltLeft",
                                            "release TiltLeft", "click TiltLeft", "press TiltRight",
                                            "release TiltRight", "click TiltRight"}));
}

TEST_F(PadAndFocusTest, PadButtonsPressTheirControlsAndShareThemWithTheKeyboard) {
  AddRaceControls();
  const struct {
    PadBindings::Button button;
    const char* control;
  } cases[] = {{PadBindings::Button::A, "Boost"},
               {PadBindings::Button::B, "Rocket"},
               {PadBindings::Button::DpadLeft, "TiltLeft"},
               {PadBindings::Button::DpadRight, "TiltRight"},
               {PadBindings::Button::Start, "Pause"}};
  for (const auto& c : cases) {
    pad_.ButtonDown(scene_, c.button);
    EXPECT_TRUE(Held(c.control)) << c.control;
    // A release is given no scene, so what to let go of has to come from what the press left
    // behind.
    pad_.ButtonUp(c.button);
    EXPECT_FALSE(Held(c.control)) << c.control;
  }
  // The pad's boost and the space key on one control: it comes up with the last.
  pad_.ButtonDown(scene_, PadBindings::Button::A);
  keys_.KeyDown(scene_, KeyBindings::Key::Space);
  // Two holds are on Boost by now. This takes away the pad's, and the one from the space key keeps
  // the button down.
  pad_.ButtonUp(PadBindings::Button::A);
  EXPECT_TRUE(Held("Boost"));
  keys_.KeyUp(KeyBindings::Key::Space);
  EXPECT_FALSE(Held("Boost"));
}

TEST_F(PadAndFocusTest, TheFocusMovesToTheNearestButtonInThatDirectionAndConfirmClicksIt) {
  // A column of three window buttons and one to the right of the middle one.
  AddButton("Top", {0, 150});
  AddButton("Middle", {0, 0});
  AddButton("Bottom", {0, -150});
  AddButton("Side", {300, 20});
  // With no focus yet, the direction is not followed: Middle at the centre is taken, not Bottom.
  focus_.Move(scene_, FocusNavigator::Direction::Down);  // the first move shows the focus
  ASSERT_NE(focus_.Focused(scene_), nullptr);
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "Middle");
  focus_.Move(scene_, FocusNavigator::Direction::Down);
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "Bottom");
  focus_.Move(scene_, FocusNavigator::Direction::Down);  // nothing further down: it stays
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "Bottom");
  focus_.Move(scene_, FocusNavigator::Direction::Up);
  // From Middle at (0, 0) to Side at (300, 20): a button need not be exactly level to count as
  // being to the right.
  focus_.Move(scene_, FocusNavigator::Direction::Right);
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "Side");
  // One call gives the whole press, release and click, so nothing stays held after it.
  EXPECT_TRUE(focus_.Confirm(scene_));
  EXPECT_EQ(log_, (std::vector<std::string>{"press Side", "release Side", "click Side"}));
}

TEST_F(PadAndFocusTest, ACoverThatOnlyBlocksTouchesNeverTakesTheFocus) {
  AddButton("Play", {0, -200});
  // The order of creation matters: made after Play and before AcceptPP, the cover lies over the
  // first and under the second.
  GameObject& cover = scene_.CreateObject("WindowBackdrop", canvas_);
  cover.AddComponent<Image>().sprite = "ui.window";
  cover.AddComponent<Button>();  // takes the touches meant for Play, does nothing
  AddButton("AcceptPP", {0, 0});
  focus_.Move(scene_, FocusNavigator::Direction::Down);
  ASSERT_NE(focus_.Focused(scene_), nullptr);
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "AcceptPP");
  focus_.Move(scene_, FocusNavigator::Direction::Down);  // Play lies under the cover
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "AcceptPP");
}

TEST_F(PadAndFocusTest, HiddenOrDisabledButtonsAreSkippedAndBackClicksTheWindowsCloseButton) {
  AddButton("OpenShop", {-300, 0});
  GameObject* hidden = AddButton("Hidden", {-150, 0});
  hidden->SetActive(false);
  // This one is at the centre, where the first move would land if it could take the focus.
  AddButton("Disabled", {0, 0})->GetComponent<Button>()->interactable = false;
  AddButton("CloseShop", {300, 0});
  // Only the two outer buttons can be focused and both are 300 from the centre; a first move to
  // the left is expected to show OpenShop.
  focus_.Move(scene_, FocusNavigator::Direction::Left);
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "OpenShop");
  // The step passes over the buttons at -150 and 0 and lands on the one at 300.
  focus_.Move(scene_, FocusNavigator::Direction::Right);
  EXPECT_EQ(focus_.Focused(scene_)->gameObject().name, "CloseShop");
  scene_.Find("CloseShop")->SetActive(false);  // the focused button went away
  // The focus has to be asked for again after the scene changes. Once its button is inactive there
  // is none, and with CloseShop hidden Back finds nothing to click either.
  EXPECT_EQ(focus_.Focused(scene_), nullptr);
  EXPECT_FALSE(focus_.Confirm(scene_));
  EXPECT_FALSE(focus_.Back(scene_));
  scene_.FindIncludingInactive("CloseShop")->SetActive(true);
  // OpenShop is active as well, yet the log shows a click on CloseShop alone.
  EXPECT_TRUE(focus_.Back(scene_));
  EXPECT_EQ(log_, (std::vector<std::string>{"press CloseShop", "release CloseShop", "click CloseShop"}));
}

TEST_F(PadAndFocusTest, InAPauseThePadNavigatesTheWindowAndStartResumes) {
  AddRaceControls();
  // The router has a focus of its own, read through router.focus(); the fixture's focus_ takes no
  // part in this case.
  GamepadRouter router(holds_, art_);
  router.ButtonDown(scene_, PadBindings::Button::DpadLeft);  // driving: the d-pad tilts
  EXPECT_TRUE(Held("TiltLeft"));
  router.ButtonUp(PadBindings::Button::DpadLeft);

  AddButton("Resume", {0, -40});
  AddButton("PauseGarage", {0, -130});
  // The time scale is global, so a destructor puts it back. A failed ASSERT returns early and
  // would skip a reset written at the end, leaving later tests paused.
  struct Paused {
    Paused() { Time::SetTimeScale(0.0f); }  // the pause window is up
    ~Paused() { Time::SetTimeScale(1.0f); }
  } paused;
  // Drops the lines of the tilt above, so that the checks below see only what happens in the
  // pause.
  log_.clear();
  router.ButtonDown(scene_, PadBindings::Button::DpadDown);  // shows the focus, nearest the centre
  router.ButtonUp(PadBindings::Button::DpadDown);
  ASSERT_NE(router.focus().Focused(scene_), nullptr);
  EXPECT_EQ(router.focus().Focused(scene_)->gameObject().name, "Resume");
  router.AxisMotion(scene_, PadBindings::Axis::LeftY, 0.9f);  // the stick down, once
  // Still the same push, so no second step. The race buttons at -250 are further down and could
  // otherwise take the focus from PauseGarage.
  router.AxisMotion(scene_, PadBindings::Axis::LeftY, 1.0f);
  EXPECT_EQ(router.focus().Focused(scene_)->gameObject().name, "PauseGarage");
  router.AxisMotion(scene_, PadBindings::Axis::LeftY, 0.0f);
  EXPECT_TRUE(log_.empty());  // nothing of the race was pressed
  // Resume is clicked although the focus is on PauseGarage and the race's Pause button is still in
  // the scene.
  router.ButtonDown(scene_, PadBindings::Button::Start);
  router.ButtonUp(PadBindings::Button::Start);
  EXPECT_EQ(log_, (std::vector<std::string>{"press Resume", "release Resume", "click Resume"}));
}

}  // namespace
