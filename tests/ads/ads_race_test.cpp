// The result window's rewarded ad pays the race bonus, once per ad.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "persistence/PrefKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ads/HeadlessAdService.h"
#include "race/RaceRig.h"

namespace {

class AdsRaceTest : public RaceRig {
 protected:
  void SetUp() override {
    RaceRig::SetUp();
    AdsManager::isVideo = false;
    AdsManager::secondCar = false;
    AdService::Use(&ads_);
    extras = [](Scene& s) { s.CreateObject("AdsManager").AddComponent<AdsManager>(); };
  }
  void TearDown() override {
    AdService::Use(nullptr);
    AdsManager::isVideo = false;
    AdsManager::secondCar = false;
    RaceRig::TearDown();
  }
  // The run of the results' worked example: 10 money, a bonus of 25.
  void FinishARun() {
    PlayerPrefs::SetInt(PrefKeys::kMoney, 100);
    StartRace();
    race->racingTime = 50.0f;
    race->bonusWin = &scene().CreateObject("BonusWin");
    race->ShowResult(0.0f, 100.9f, "title");
    ASSERT_EQ(race->bonusMon, 25);
  }

  HeadlessAdService ads_;
};

TEST_F(AdsRaceTest, TheRewardOfOneAdPaysTheBonusOnceHoweverOftenItArrives) {
  FinishARun();
  // A player who had asked for the second car in the menu keeps that mark.
  AdsManager::secondCar = true;
  const int doubling = PlayerPrefs::GetInt(PrefKeys::kX2Money);
  AdsManager::instance->ShowRewardAd();
  ASSERT_EQ(ads_.showCalls, 1);
  ads_.Send(AdEventKind::Opened);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 110);
  ads_.Send(AdEventKind::Reward);
  ads_.Send(AdEventKind::Reward);
  ads_.Send(AdEventKind::Closed);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 110 + 25);
  EXPECT_TRUE(AdsManager::isVideo);
  // Its button goes with it: a second ad would pay nothing.
  EXPECT_FALSE(race->bonusWin->activeSelf());
  // Nothing of the menu's rewards happened in the race.
  EXPECT_TRUE(AdsManager::secondCar);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kX2Money), doubling);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kSecondCar));
}

TEST_F(AdsRaceTest, AClosedOrFailedAdPaysNoBonus) {
  FinishARun();
  AdsManager::instance->ShowRewardAd();
  ads_.Send(AdEventKind::Opened);
  ads_.Send(AdEventKind::Closed);
  AdsManager::instance->ShowRewardAd();
  ads_.Send(AdEventKind::Error, "the house ad failed to show");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 110);
  EXPECT_TRUE(race->bonusWin->activeSelf());
}

}  // namespace
