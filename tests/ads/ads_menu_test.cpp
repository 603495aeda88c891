// The rewards of the menu's watch-an-ad buttons, on the shipped menu scene, with
// an ad service the test answers itself.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "garage/CarComponent.h"
#include "menu/MenuRig.h"
#include "platform/ads/HeadlessAdService.h"

namespace {

class AdsMenuTest : public MenuRig {
 protected:
  void SetUp() override {
    MenuRig::SetUp();
    AdsManager::isVideo = false;
    AdsManager::secondCar = false;
    AdService::Use(&ads_);
  }
  void TearDown() override {
    MenuRig::TearDown();
    AdService::Use(nullptr);
    AdsManager::isVideo = false;
    AdsManager::secondCar = false;
  }

  // Into the menu with the privacy policy accepted, the side buttons shown.
  void EnterAcceptedMenu() {
    EnterMenu([] { AcceptedPolicy(); });
    RunSeconds(1.0f);
  }
  // Two buttons show an ad: the one the player can see is pressed.
  void TapShownAd(const std::string& name = "ShowRewardAd") {
    for (GameObject* object : SceneManager::GetActiveScene().Objects()) {
      if (object->name == name && object->activeInHierarchy()) {
        object->GetComponent<Button>()->Press();
        object->GetComponent<Button>()->Release();
        RunFrames(1);
        return;
      }
    }
    FAIL() << "no " << name << " is shown";
  }
  // The whole of one ad as the service tells it, with the reward event `rewards` times.
  void WatchAd(const std::string& button = "ShowRewardAd", int rewards = 1) {
    const int shown = ads_.showCalls;
    TapShownAd(button);
    ASSERT_EQ(ads_.showCalls, shown + 1) << "the ad was not asked for";
    ads_.Send(AdEventKind::Opened);
    for (int i = 0; i < rewards; ++i) ads_.Send(AdEventKind::Reward);
    ads_.Send(AdEventKind::Closed);
    RunFrames(1);
  }
  GameObject& SecondCarModel() { return *SnapScrolling::instance->instCars[1]; }
  // The carousel moves on to car 1 with its arrow and settles there.
  void ScrollToSecondCar() {
    Tap("SwipeLeft");
    RunSeconds(2.5f);
    ASSERT_TRUE(Shown("SecondCarPanel"));
  }

  HeadlessAdService ads_;
};

TEST_F(AdsMenuTest, TheShopsAdPaysSixtyFourOnceAndThanks) {
  EnterAcceptedMenu();
  Tap("OpenShop");
  RunSeconds(0.5f);
  ASSERT_TRUE(menu().isShop);
  // The reward event twice for one ad: the second pays nothing.
  WatchAd("ShowRewardAd", 2);
  EXPECT_EQ(Resources::money, AdsManager::kShopReward);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), AdsManager::kShopReward);
  EXPECT_EQ(Label("MenuMoney").text, "$ 64");
  EXPECT_TRUE(Shown("ThanksWin"));
  // Neither doubling nor the second car came with it.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 1);
  // A new ad pays again.
  WatchAd();
  EXPECT_EQ(Resources::money, 2 * AdsManager::kShopReward);
}

TEST_F(AdsMenuTest, TheShopPaysTheFigureItShowsForTheFurthestCarsTier) {
  EnterMenu([] {
    AcceptedPolicy();
    PlayerPrefs::SetInt(PrefKeys::kIndexCar, 3);
  });
  RunSeconds(1.0f);
  Tap("OpenShop");
  RunSeconds(0.5f);
  EXPECT_EQ(Label("RewMoney").text, "192");
  WatchAd();
  EXPECT_EQ(Resources::money, 192);
}

TEST_F(AdsMenuTest, OutsideTheShopAnAdDoublesTheNextRacesUntilTheMenuStartsAgain) {
  EnterAcceptedMenu();
  Text& label = *Object("X2Money").GetComponent<Text>();
  EXPECT_EQ(label.color, (Color{1, 1, 1, 1}));
  WatchAd("ShowRewardAd", 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 2);
  EXPECT_EQ(label.color, (Color{0.95f, 0.94f, 0.0f, 1.0f}));
  EXPECT_EQ(Resources::money, 0);
  EXPECT_FALSE(Shown("ThanksWin"));
  ReenterMenu();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 1);
  EXPECT_EQ(Object("X2Money").GetComponent<Text>()->color, (Color{1, 1, 1, 1}));
}

TEST_F(AdsMenuTest, TheSecondCarsAdUnlocksItOnceAndTheNextAdDoublesInstead) {
  EnterAcceptedMenu();
  ScrollToSecondCar();
  EXPECT_FALSE(SnapScrolling::instance->acceptCar);
  ASSERT_TRUE(SecondCarModel().GetComponent<CarComponent>()->lockCar->enabled());
  WatchAd("GetSecCar", 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kSecondCar), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kIndexCar), 2);
  EXPECT_FALSE(AdsManager::secondCar);
  EXPECT_TRUE(SnapScrolling::instance->acceptCar);
  EXPECT_TRUE(Shown("AcceptPanel"));
  EXPECT_FALSE(Shown("SecondCarPanel"));
  EXPECT_FALSE(SecondCarModel().GetComponent<CarComponent>()->lockCar->enabled());
  // The duplicate reward of that ad did not double the money as well.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 1);
  // The car is the player's: it is the one the race gets.
  RunSeconds(0.5f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 1);
  WatchAd();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kSecondCar), 1);
}

TEST_F(AdsMenuTest, NoReadyAdMeansNothingHappensAndNothingIsSaid) {
  EnterAcceptedMenu();
  ads_.loaded = false;
  const std::size_t lines = log_.lines.size();
  AdsManager::isVideo = true;
  TapShownAd();
  EXPECT_EQ(ads_.showCalls, 0);
  // Nothing was cleared for an ad that never showed.
  EXPECT_TRUE(AdsManager::isVideo);
  EXPECT_EQ(log_.lines.size(), lines);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), 1);
}

TEST_F(AdsMenuTest, AnAdThatFailsOrClosesWithoutItsRewardPaysNothing) {
  EnterAcceptedMenu();
  Tap("OpenShop");
  RunSeconds(0.5f);
  TapShownAd();
  ads_.Send(AdEventKind::Error, "no house ad tonight");
  TapShownAd();
  ads_.Send(AdEventKind::Opened);
  ads_.Send(AdEventKind::Closed);
  RunFrames(1);
  EXPECT_EQ(Resources::money, 0);
  EXPECT_FALSE(Shown("ThanksWin"));
  bool said = false;
  for (const auto& line : log_.lines) said = said || line.text.find("no house ad tonight") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(AdsMenuTest, TheSecondCarsButtonWithoutAReadyAdLeavesTheNextRewardToTheCar) {
  // The mark is set before the ad is asked for, and stays until a reward uses it.
  EnterAcceptedMenu();
  ScrollToSecondCar();
  ads_.loaded = false;
  TapShownAd("GetSecCar");
  EXPECT_TRUE(AdsManager::secondCar);
  ads_.loaded = true;
  WatchAd("GetSecCar");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kSecondCar), 1);
  EXPECT_FALSE(AdsManager::secondCar);
}

}  // namespace
