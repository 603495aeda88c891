// The menu's smaller pieces: the stage strip's layout, the lucky wheel, and the
// web pages the menu opens.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "garage/Resources.h"
#include "menu/Rulet.h"
#include "menu/StageScroll.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/GameEvents.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"

namespace {

// Checks three separate pieces: the strip and the wheel each run in a small scene built by hand
// and started through Load, while the URL tests call UrlOpener's static functions directly. Much
// of what they touch outlives a scene and has to be put back: the template builder, the stored
// prefs, the static money, the event listener, the installed opener and the environment. This
// fixture drops the builder, RuletTest clears prefs and money before and after each test, and the
// rest is undone inside the tests that set it.
class StageScrollTest : public LoopFixture {
 protected:
  void TearDown() override {
    Scene::SetTemplateBuilder(nullptr);
    LoopFixture::TearDown();
  }
};

TEST_F(StageScrollTest, CopiesSitSideBySideOneTemplateWidthAndTheOffsetApart) {
  // A template with its own local height: the copies keep it.
  Scene::SetTemplateBuilder([](Scene& scene, std::string_view name, Vec2, float) -> GameObject* {
    if (name != "Slot") return nullptr;
    GameObject& slot = scene.CreateObject("Slot");
    slot.AddComponent<Image>().sprite = "menu.starEmpty";  // 28 reference pixels wide
    slot.transform().localPosition = {0.0f, 7.0f};
    // The scale counts towards the step: measuring the bare sprite would put the copies 28 + 4 =
    // 32 apart instead of 60.
    slot.transform().localScale = {2.0f, 2.0f};
    return &slot;
  });
  Load("Menu", [](Scene& s) {
    GameObject& strip = s.CreateObject("Strip");
    // Away from the origin on purpose: the expected x values start at 0 only because they are
    // local to the strip.
    strip.transform().localPosition = {100.0f, 50.0f};
    StageScroll& scroll = strip.AddComponent<StageScroll>();
    scroll.stageCount = 3;
    scroll.stageOffset = 4;
    scroll.stageTemplate = "Slot";
  });
  const StageScroll& scroll = *scene().Find("Strip")->GetComponent<StageScroll>();
  // Stops on a wrong count, since the loop below indexes three copies.
  ASSERT_EQ(scroll.copies().size(), 3u);
  const float expectedX[] = {0.0f, 60.0f, 120.0f};  // 28 x 2 + 4 apart
  for (int i = 0; i < 3; ++i) {
    const GameObject& copy = *scroll.copies()[static_cast<std::size_t>(i)];
    EXPECT_EQ(copy.transform().parent(), &scene().Find("Strip")->transform()) << i;
    EXPECT_FLOAT_EQ(copy.transform().localPosition.x, expectedX[i]) << i;
    EXPECT_FLOAT_EQ(copy.transform().localPosition.y, 7.0f) << i;
  }
}

TEST_F(StageScrollTest, AnUnknownTemplateMakesNothingAndSaysSo) {
  // Has to exist before Load to catch a warning given while the strip starts.
  LogLines log;
  Load("Menu", [](Scene& s) {
    StageScroll& scroll = s.CreateObject("Strip").AddComponent<StageScroll>();
    scroll.stageCount = 2;
    scroll.stageTemplate = "Missing";
  });
  EXPECT_TRUE(scene().Find("Strip")->GetComponent<StageScroll>()->copies().empty());
  EXPECT_FALSE(log.At(Log::Level::Warning).empty());
}

class RuletTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    PlayerPrefs::DeleteAll();
    // The first test compares the balance with the prize itself, not with a difference, so it must
    // begin at 0.
    Resources::money = 0;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    Resources::money = 0;
    LoopFixture::TearDown();
  }
  static void Fill(Scene& s) {
    s.CreateObject("Wallet").AddComponent<Resources>();
    GameObject& win = s.CreateObject("RuletWin");
    Rulet& rulet = win.AddComponent<Rulet>();
    // Six different amounts: each segment is 60 degrees wide, and an amount won identifies its
    // segment, which the 600-spin test relies on.
    rulet.prizes = {50, 100, 150, 200, 300, 500};
    rulet.spinsText.Reset(&s.CreateObject("Spins", &win).AddComponent<Text>());
    rulet.resultText.Reset(&s.CreateObject("Result", &win).AddComponent<Text>());
    rulet.spinButton.Reset(&s.CreateObject("Spin", &win).AddComponent<Button>());
    rulet.wheel.Reset(&s.CreateObject("Wheel", &win));
  }
  // Looked up on every call, because a second Load replaces the scene and a kept reference would
  // point into the old one.
  Rulet& rulet() { return *scene().Find("RuletWin")->GetComponent<Rulet>(); }
};

TEST_F(RuletTest, ASpinIsFreeAndOnlyThereAfterAFirstFinish) {
  Load("Menu", Fill);
  EXPECT_EQ(scene().Find("Spins")->GetComponent<Text>()->text, "Free spins: 0");
  EXPECT_FALSE(scene().Find("Spin")->GetComponent<Button>()->interactable);
  // Called past the disabled button, so Spin itself has to refuse when no spin is left.
  rulet().Spin();
  EXPECT_EQ(Resources::money, 0);

  Rulet::GrantSpin();
  // A fresh scene: the spin just granted must outlive the window that was open at the time.
  Load("Menu", Fill);
  EXPECT_TRUE(scene().Find("Spin")->GetComponent<Button>()->interactable);
  // No prize is -1, so an event that never arrives fails the search below.
  int prize = -1;
  GameEvents::SetListener([&](const std::string& kind, const GameEvents::Fields& fields) {
    if (kind == "rulet") prize = std::get<int>(fields[0].second);
  });
  rulet().Spin();
  // Removed before the ASSERT can leave the test, as the listener refers to a local.
  GameEvents::SetListener({});
  const std::vector<int> prizes{50, 100, 150, 200, 300, 500};
  ASSERT_NE(std::find(prizes.begin(), prizes.end(), prize), prizes.end()) << prize;
  EXPECT_EQ(Resources::money, prize);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), prize);
  EXPECT_EQ(scene().Find("Result")->GetComponent<Text>()->text, "+$ " + std::to_string(prize));
  EXPECT_EQ(Rulet::SpinsLeft(), 0);
  EXPECT_FALSE(scene().Find("Spin")->GetComponent<Button>()->interactable);
}

TEST_F(RuletTest, EveryPrizeComesUpAndTheWheelStopsOnIt) {
  // A fixed seed repeats the same draws, so the lower bound on the counts cannot fail by chance.
  Random::Seed(5);
  Load("Menu", Fill);
  std::vector<int> seen(6, 0);
  for (int spin = 0; spin < 600; ++spin) {
    Rulet::GrantSpin();
    const int before = Resources::money;
    rulet().Spin();
    const int won = Resources::money - before;
    // An amount that is no prize gives index 6, which the ASSERT stops before it can index past
    // the end of seen.
    const auto index = std::find(rulet().prizes.begin(), rulet().prizes.end(), won) - rulet().prizes.begin();
    ASSERT_LT(index, 6) << won;
    ++seen[static_cast<std::size_t>(index)];
    // The segment won sits under the pointer at the top (90 degrees).
    const float centre = (static_cast<float>(index) + 0.5f) * 60.0f + scene().Find("Wheel")->transform().localRotation;
    // std::fmod keeps the sign of its first argument: -270 would stay -270, but with 720 added it
    // is 450 and gives 90. Prize 0, centred on 30 degrees, thus needs a turn of 60.
    EXPECT_NEAR(std::fmod(centre + 720.0f, 360.0f), 90.0f, 1e-3f);
  }
  // Equally likely: each of the six near 100 of 600.
  for (int count : seen) EXPECT_GT(count, 60);
}

TEST(UrlOpenerTest, OnlyWebAddressesReachTheBrowser) {
  LogLines log;
  std::vector<std::string> opened;
  // Reports success for whatever it is given, so the two refusals below must be made before it is
  // called.
  UrlOpener::Install([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  EXPECT_TRUE(UrlOpener::Open("https://sundown-run.example/privacy"));
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  EXPECT_FALSE(UrlOpener::Open("javascript:alert(1)"));
  UrlOpener::Install(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://sundown-run.example/privacy"});
  // Counted before the last call, so one error for each of the two refusals is all it holds.
  EXPECT_EQ(log.At(Log::Level::Error).size(), 2u);
  // Without a browser (the headless game) nothing opens.
  EXPECT_FALSE(UrlOpener::Open("https://sundown-run.example/privacy"));
}

TEST(UrlOpenerTest, TheEnvironmentOverridesTheBuiltInAddresses) {
  ::setenv("SUNDOWN_PRIVACY_URL", "https://policy.test/p", 1);
  ::setenv("SUNDOWN_STORE_URL", "https://store.test/app/", 1);
  EXPECT_EQ(UrlOpener::PrivacyPolicyAddress(), "https://policy.test/p");
  // The id is appended as it stands, so the configured address has to bring its own final slash.
  EXPECT_EQ(UrlOpener::StorePageAddress(), "https://store.test/app/" + UrlOpener::ApplicationId());
  ::unsetenv("SUNDOWN_PRIVACY_URL");
  ::unsetenv("SUNDOWN_STORE_URL");
  // The variables must be read at each call: an address remembered from the lines above would fail
  // here.
  EXPECT_EQ(UrlOpener::PrivacyPolicyAddress(), SUNDOWN_PRIVACY_URL);
}

}  // namespace
