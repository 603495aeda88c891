// The house ad: its fill setting, its overlay's countdown and close button, and the
// events it sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ads/HouseAd.h"
#include "platform/ads/HouseAdService.h"
#include "platform/ui/Text.h"
#include "support/LoopFixture.h"

namespace {

// One row of the table below. The name becomes the suffix of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct FillCase {
  const char* name;
  const char* setting;  // nullptr: not set
  HouseAdService::Fill fill;
  bool warns;
};

class FillSettingTest : public ::testing::TestWithParam<FillCase> {};

// ParseFill returns the fill and reports through its second argument. A warning that stays empty
// means the setting was accepted in silence.
TEST_P(FillSettingTest, NamesTheFill) {
  std::string warning;
  EXPECT_EQ(HouseAdService::ParseFill(GetParam().setting, warning), GetParam().fill);
  EXPECT_EQ(!warning.empty(), GetParam().warns) << warning;
}

// A missing and an empty setting both mean Fill without a word. An unknown one such as "sometimes"
// also gives Fill, but with a warning, so a typing error does not turn the ads off.
INSTANTIATE_TEST_SUITE_P(
    Settings, FillSettingTest,
    ::testing::Values(FillCase{"Unset", nullptr, HouseAdService::Fill::Fill, false},
                      FillCase{"Empty", "", HouseAdService::Fill::Fill, false},
                      FillCase{"Fill", "fill", HouseAdService::Fill::Fill, false},
                      FillCase{"NoFill", "nofill", HouseAdService::Fill::NoFill, false},
                      FillCase{"Error", "error", HouseAdService::Fill::Error, false},
                      FillCase{"Unknown", "sometimes", HouseAdService::Fill::Fill, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene with the overlay in it and the service set to `setting`.
class HouseAdTest : public LoopFixture {
 protected:
  // The service is one shared object that outlives the fixture, while the handler captures this
  // fixture. It is therefore reset before the handler is set and again in TearDown.
  void SetUp() override {
    LoopFixture::SetUp();
    HouseAdService::Get().Reset();
    HouseAdService::Get().SetRewardedHandler([this](AdEventKind kind, const AdError& error) {
      events.push_back(AdEventName(kind));
      // An error's text is kept beside its event name, so errors stays empty as long as the events
      // carry no error.
      if (!error.empty()) errors.push_back(error.ToString());
    });
  }
  void TearDown() override {
    HouseAdService::Get().Reset();
    unsetenv("SUNDOWN_ADS");
    LoopFixture::TearDown();
  }
  // The setting goes into the environment before Initialize(), and the scene is loaded first so
  // that the overlay can be found in it. A null setting leaves the variable alone. Without the
  // overlay the scene is left empty, which is the case the service must answer with an error.
  void Start(const char* setting, float seconds = 6.0f, bool withOverlay = true) {
    if (setting) setenv("SUNDOWN_ADS", setting, 1);
    Load("Menu", [seconds, withOverlay](Scene& s) {
      if (!withOverlay) return;
      GameObject& holder = s.CreateObject("AdOverlay");
      GameObject& screen = s.CreateObject("AdScreen", &holder);
      GameObject& countdown = s.CreateObject("AdCountdown", &screen);
      GameObject& number = s.CreateObject("AdCountdownText", &countdown);
      Text& note = s.CreateObject("AdRewardNote", &screen).AddComponent<Text>();
      GameObject& close = s.CreateObject("CloseAd", &screen);
      HouseAd& ad = holder.AddComponent<HouseAd>();
      // The numbered names matter: TheTipsTakeTurns finds the slides again as AdSlide0 to
      // AdSlide2.
      for (int i = 0; i < 3; ++i) ad.slides.emplace_back(&s.CreateObject("AdSlide" + std::to_string(i), &screen));
      ad.screen = &screen;
      ad.countdown = &countdown;
      ad.countdownText = &number.AddComponent<Text>();
      ad.rewardNote = &note;
      ad.closeButton = &close;
      ad.seconds = seconds;
    });
    HouseAdService::Get().Initialize();
    overlay = scene().FindObjectOfType<HouseAd>();
  }
  // Counts an object as hidden when a parent is inactive, so hiding AdScreen hides what lies under
  // it. The name must exist in the scene, because the result is used without a null check.
  bool Shown(const char* name) { return scene().FindIncludingInactive(name)->activeInHierarchy(); }
  std::string Count() { return scene().FindIncludingInactive("AdCountdownText")->GetComponent<Text>()->text; }
  // Frames until the reward event has come; the seconds it took.
  std::optional<float> SecondsToReward(float limit) {
    // The limit is turned into frames at 60 a second: 10 seconds allow 600 frames, and a reward in
    // frame 300 gives 5.0.
    for (int frame = 1; frame <= static_cast<int>(limit * 60.0f); ++frame) {
      RunFrames(1);
      // Looking at the last event is enough for repeated ads: a new ad has already added "opened"
      // after the old "reward", so the old one is not taken for the new one.
      if (!events.empty() && events.back() == "reward") return static_cast<float>(frame) / 60.0f;
    }
    return std::nullopt;
  }

  HouseAd* overlay = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> errors;
};

TEST_F(HouseAdTest, CountsDownThenPaysAndOnlyThenCanBeClosed) {
  Start("fill");
  ASSERT_TRUE(HouseAdService::Get().IsRewardedLoaded());
  EXPECT_FALSE(Shown("AdScreen"));
  HouseAdService::Get().ShowRewarded();
  // The opened event is sent within ShowRewarded() itself, as no frame has run yet.
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  EXPECT_TRUE(Shown("AdScreen"));
  EXPECT_EQ(Count(), "6");
  // No second ad over a running one.
  EXPECT_FALSE(HouseAdService::Get().IsRewardedLoaded());
  // Sixty frames are one second, which takes the count from 6 to 5.
  RunFrames(60);
  EXPECT_EQ(Count(), "5");
  // The close button is not there yet, and closing by name does nothing.
  EXPECT_FALSE(Shown("CloseAd"));
  overlay->CloseAd();
  EXPECT_TRUE(Shown("AdScreen"));
  EXPECT_FALSE(scene().FindIncludingInactive("AdRewardNote")->GetComponent<Text>()->enabled());
  const auto seconds = SecondsToReward(10.0f);
  ASSERT_TRUE(seconds);
  // One of the six seconds was spent above, so five remain. The tolerance of 0.05 allows three
  // frames either way.
  EXPECT_NEAR(*seconds, 5.0f, 0.05f);
  EXPECT_TRUE(Shown("CloseAd"));
  EXPECT_TRUE(scene().FindIncludingInactive("AdRewardNote")->GetComponent<Text>()->enabled());
  EXPECT_FALSE(Shown("AdCountdown"));
  // The reward comes once, however long the player looks at the overlay.
  RunFrames(120);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward"}));
  overlay->CloseAd();
  EXPECT_FALSE(Shown("AdScreen"));
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward", "closed"}));
  // Closing the overlay makes the service ready for another ad.
  EXPECT_TRUE(HouseAdService::Get().IsRewardedLoaded());
  EXPECT_TRUE(errors.empty());
}

// The scene asks for 30 seconds, and the reward must still come at kMaxSeconds. With the time
// scale at zero, a countdown on scaled time would not move and the 12 second limit would run out.
TEST_F(HouseAdTest, NoCountdownIsLongerThanTenSecondsAndAPauseDoesNotStopIt) {
  Start("fill", 30.0f);
  Time::SetTimeScale(0.0f);
  HouseAdService::Get().ShowRewarded();
  const auto seconds = SecondsToReward(12.0f);
  // Restored before the assertion, which leaves the test on failure and would otherwise pass a
  // stopped clock on to later tests.
  Time::SetTimeScale(1.0f);
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, HouseAd::kMaxSeconds, 0.05f);
}

// Four ads over three slides: the first three must differ from one another, and the fourth must
// repeat the first. Which slide comes first is left open.
TEST_F(HouseAdTest, TheTipsTakeTurns) {
  Start("fill", 1.0f);
  std::vector<int> shown;
  for (int ad = 0; ad < 4; ++ad) {
    HouseAdService::Get().ShowRewarded();
    shown.push_back(overlay->shownSlide());
    int visible = 0;
    for (int i = 0; i < 3; ++i) visible += Shown(("AdSlide" + std::to_string(i)).c_str()) ? 1 : 0;
    // Exactly one slide may be visible, so the slide of the ad before must have been hidden again.
    EXPECT_EQ(visible, 1);
    ASSERT_TRUE(SecondsToReward(2.0f));
    overlay->CloseAd();
  }
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_NE(shown[0], shown[2]);
  EXPECT_EQ(shown[3], shown[0]);
}

TEST_F(HouseAdTest, NoFillIsNeverReady) {
  Start("nofill");
  EXPECT_FALSE(HouseAdService::Get().IsRewardedLoaded());
}

TEST_F(HouseAdTest, TheErrorFillSendsTheErrorAndNothingElse) {
  Start("error");
  // This fill claims to be ready; the failure comes out when the ad is shown.
  ASSERT_TRUE(HouseAdService::Get().IsRewardedLoaded());
  HouseAdService::Get().ShowRewarded();
  // 700 frames are about 11.7 seconds, longer than the ten second cap, so a reward sent late would
  // still be caught.
  RunFrames(700);
  EXPECT_FALSE(Shown("AdScreen"));
  EXPECT_EQ(events, std::vector<std::string>{"error"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SUNDOWN_ADS=error"), std::string::npos) << errors[0];
}

TEST_F(HouseAdTest, ASceneWithoutTheOverlayAnswersWithAnError) {
  Start("fill", 6.0f, false);
  HouseAdService::Get().ShowRewarded();
  EXPECT_EQ(events, std::vector<std::string>{"error"});
  ASSERT_EQ(errors.size(), 1u);
  // The message names the active scene, which tells where the overlay is absent.
  EXPECT_NE(errors[0].find("Menu"), std::string::npos) << errors[0];
}

// Load() is called directly because Start() would also initialize the service.
TEST_F(HouseAdTest, BeforeItsStartUpTheServiceHasNoAd) {
  Load("Menu", {});
  EXPECT_FALSE(HouseAdService::Get().IsRewardedLoaded());
}

}  // namespace
