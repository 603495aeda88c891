/*
 * Tests the upgrade window through presses on its eight rows, checking the prices, lit cells,
 * pictures, money, saved record and achievement reports that follow. A test that buys gives money
 * first, then Open builds the garage and shows the selected car, and UpgradeDone(row) buys one
 * level. SnapScrolling::selectedCarID decides which car is bought for, but after a change of car
 * the tests call UpdateAll to show it. Values are kept per car and saved with a purchase, and are
 * read back through Stored or a second StartGarage.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>

#include "garage/GarageRig.h"
#include "persistence/RecordSizes.h"
#include "platform/data/Json.h"

namespace {

class UpgradeTest : public GarageRig {
 protected:
  void Open() {
    StartGarage();
    upgrade->UpdateAll();
  }
  // Values of the selected car as stored in "Data".
  SaveData Stored() const {
    // A missing or unreadable record gives a default SaveData instead of a failure, so its lists
    // need a size check before they are indexed.
    auto record = JsonUtility::FromJson<SaveData>(PlayerPrefs::GetString(PrefKeys::kData));
    return record ? *record : SaveData{};
  }
};

TEST_F(UpgradeTest, AFreshCarShowsTheFirstPricesOneTireCellAndDarkParts) {
  struct Case {
    int car;
    std::vector<std::string> costs;
  };
  // A price is the base price times the car index plus one: the tire costs 23 on car 0, 23 × 5 =
  // 115 on car 4 and 23 × 10 = 230 on car 9.
  const Case cases[] = {
      {0, {"$ 8", "$ 12", "$ 23", "$ 21", "$ 12", "$ 18", "$ 46", "$ 10"}},
      {4, {"$ 40", "$ 60", "$ 115", "$ 105", "$ 60", "$ 90", "$ 230", "$ 50"}},
      {9, {"$ 80", "$ 120", "$ 230", "$ 210", "$ 120", "$ 180", "$ 460", "$ 100"}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.car);
    SnapScrolling::selectedCarID = c.car;
    upgrade->UpdateAll();
    EXPECT_EQ(Costs(), c.costs);
    // The tire row has one cell lit although nothing is bought, which is why two purchases are
    // enough to fill its three levels.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(LitCells(i), i == 2 ? 1 : 0) << "row " << i;
    EXPECT_EQ(upgrade->wheel->sprite, "tire0." + std::to_string(c.car));
    EXPECT_EQ(upgrade->defence->sprite, "armour0." + std::to_string(c.car));
    EXPECT_EQ(upgrade->defence->color, (Color{0, 0, 0, 1}));
    EXPECT_FALSE(upgrade->defenceShadow->enabled());
    EXPECT_EQ(upgrade->weapon->color, (Color{0, 0, 0, 1}));
    EXPECT_FALSE(upgrade->weaponShadow->enabled());
  }
}

TEST_F(UpgradeTest, TheTireHasTwoPurchasesAt23And58ThenMax) {
  GiveMoney(100);
  Open();
  upgrade->UpgradeDone(2);
  EXPECT_EQ(Resources::money, 77);
  EXPECT_EQ(Cost(2), "$ 58");
  EXPECT_EQ(LitCells(2), 2);
  EXPECT_EQ(upgrade->wheel->sprite, "tire1.0");
  upgrade->UpgradeDone(2);
  EXPECT_EQ(Resources::money, 19);
  EXPECT_EQ(Cost(2), "Max");
  EXPECT_EQ(LitCells(2), 3);
  EXPECT_EQ(upgrade->wheel->sprite, "tire2.0");
  EXPECT_EQ(std::bit_cast<std::uint32_t>((*upgrade->upTire)[0]), std::bit_cast<std::uint32_t>(0.4f));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 19);
  EXPECT_EQ(upgrade->MaxLevel(2), 3);
}

TEST_F(UpgradeTest, SixBoostsLandExactlyOnTheConstantsAndSurviveAReload) {
  GiveMoney(100000);
  Open();
  // Adding 0.05f again and again can end a last bit away from these constants, so the bits are
  // compared: a level has to give the constant itself, and the stored text has to give it back
  // unchanged.
  const float expected[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
  for (int k = 0; k < 6; ++k) {
    upgrade->UpgradeDone(3);
    EXPECT_EQ(std::bit_cast<std::uint32_t>((*upgrade->upBoost)[0]), std::bit_cast<std::uint32_t>(expected[k]));
    EXPECT_EQ(upgrade->val4[0], k + 1);
  }
  EXPECT_EQ(Cost(3), "Max");
  // The maximum was reported once, as the first component brought to its maximum.
  ASSERT_EQ(EventsOf("achievementReport").size(), 1u);
  EXPECT_EQ(IntField(EventsOf("achievementReport")[0].second, "id"), 0);
  EXPECT_EQ(IntField(EventsOf("achievementReport")[0].second, "value"), 1);

  // What was stored reads back bit for bit, in a fresh load and in a new garage.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(Stored().upBoost[0]), std::bit_cast<std::uint32_t>(0.3f));
  // A new garage knows only the store, so the level count, the cells and the price below must come
  // from what was saved.
  StartGarage();
  upgrade->UpdateAll();
  EXPECT_EQ(std::bit_cast<std::uint32_t>((*upgrade->upBoost)[0]), std::bit_cast<std::uint32_t>(0.3f));
  EXPECT_EQ(upgrade->val4[0], 6);
  EXPECT_EQ(LitCells(3), 6);
  EXPECT_EQ(Cost(3), "Max");
}

TEST_F(UpgradeTest, ThePriceGrowsWithTheCarAndIsWhatIsCharged) {
  GiveMoney(1000);
  Open();
  SnapScrolling::selectedCarID = 4;
  upgrade->UpdateAll();
  EXPECT_EQ(Cost(0), "$ 40");
  upgrade->UpgradeDone(0);
  EXPECT_EQ(Resources::money, 960);
  EXPECT_EQ(Cost(0), "$ 100");  // 20 × 5
  EXPECT_EQ(upgrade->playerMoney->text, "$ 960");
  // Only car 4 changed, and every car's values are in the record.
  const SaveData stored = Stored();
  ASSERT_EQ(stored.upSpeed.size(), static_cast<std::size_t>(RecordSizes::kCars));
  // One bought level adds 100 to upSpeed, which is why seven levels make the maximum of 700
  // further down.
  EXPECT_EQ(stored.upSpeed[4], 100);
  EXPECT_EQ(stored.upSpeed[0], 0);
  EXPECT_EQ(Cost(0), "$ 100");
  EXPECT_EQ(noMoney->playCount("NoMoney"), 0);
}

TEST_F(UpgradeTest, WithoutTheMoneyOnlyTheNoticePlays) {
  GiveMoney(100);
  Open();
  (*upgrade->upSpeed)[0] = 300;  // three levels bought: the next costs 104
  // The value was written straight into the list, past UpgradeDone, so the row and then the price
  // have to be refreshed by hand. The money, 100, is then 4 short of the price.
  upgrade->UpdateUpSpeed(300, false);
  upgrade->UpdateCost();
  ASSERT_EQ(Cost(0), "$ 104");
  AudioSource* sound = upgrade->gameObject().GetComponent<AudioSource>();
  noMoney->gameObject().SetActive(false);
  upgrade->UpgradeDone(0);
  EXPECT_EQ(noMoney->playCount("NoMoney"), 1);
  EXPECT_TRUE(noMoney->gameObject().activeSelf());
  EXPECT_EQ(Resources::money, 100);
  EXPECT_EQ((*upgrade->upSpeed)[0], 300);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kData));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 100);
  EXPECT_EQ(Cost(0), "$ 104");
  EXPECT_EQ(sound->playCount(), 0);
  // Two frames beyond the notice's time leave room for rounding and for the frame that switches it
  // off.
  RunFrames(static_cast<int>(Upgrade::kNoMoneySeconds * 60.0f) + 2);
  EXPECT_FALSE(noMoney->gameObject().activeSelf());
}

TEST_F(UpgradeTest, APressAtTheMaximumDoesNothingAtAll) {
  GiveMoney(5000);
  Open();
  for (int k = 0; k < 7; ++k) upgrade->UpgradeDone(0);
  ASSERT_EQ(Cost(0), "Max");
  ASSERT_EQ((*upgrade->upSpeed)[0], 700);
  // The seven purchases may already have left sounds, animations and reports, so the eighth press
  // is compared with a snapshot and not with zero.
  const int money = Resources::money;
  const std::string record = PlayerPrefs::GetString(PrefKeys::kData);
  AudioSource* sound = upgrade->gameObject().GetComponent<AudioSource>();
  Animation* bought = upgrade->upgrades->transform().GetChild(0)->GetChild(5)->gameObject().GetComponent<Animation>();
  const int sounds = sound->playCount();
  const int plays = bought->playCount("Bought");
  const auto reports = EventsOf("achievementReport").size();
  upgrade->UpgradeDone(0);
  EXPECT_EQ(Resources::money, money);
  EXPECT_EQ((*upgrade->upSpeed)[0], 700);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kData), record);
  EXPECT_EQ(sound->playCount(), sounds);
  EXPECT_EQ(bought->playCount("Bought"), plays);
  EXPECT_EQ(EventsOf("achievementReport").size(), reports);
  EXPECT_EQ(noMoney->playCount("NoMoney"), 0);
}

TEST_F(UpgradeTest, APurchasePlaysTheRowAndTheSoundUnlessSoundIsOff) {
  GiveMoney(100);
  Open();
  AudioSource* sound = upgrade->gameObject().GetComponent<AudioSource>();
  Animation* row5 = upgrade->upgrades->transform().GetChild(5)->GetChild(5)->gameObject().GetComponent<Animation>();
  upgrade->UpgradeDone(5);
  EXPECT_EQ(sound->playCount(), 1);
  EXPECT_EQ(row5->playCount("Bought"), 1);
  // The setting is static, so it is put back before the checks and cannot mute later tests. The
  // animation count still rises to 2: only the sound is silenced.
  Settings::noSound = true;
  upgrade->UpgradeDone(5);
  Settings::noSound = false;
  EXPECT_EQ(sound->playCount(), 1);
  EXPECT_EQ(row5->playCount("Bought"), 2);
}

TEST_F(UpgradeTest, ArmourAndWeaponPicturesTurnWhiteWithTheirShadows) {
  GiveMoney(10000);
  Open();
  upgrade->UpgradeDone(7);
  EXPECT_EQ(LitCells(7), 1);
  EXPECT_EQ(upgrade->weapon->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(upgrade->weaponShadow->enabled());
  EXPECT_EQ(upgrade->weaponShadow->sprite, "gun.0");
  upgrade->UpgradeDone(6);
  // Two purchases bring the armour to its maximum. The picture armour0 already serves the dark,
  // unbought part, so the second level shows armour1.
  upgrade->UpgradeDone(6);
  EXPECT_EQ(upgrade->defence->sprite, "armour1.0");
  EXPECT_EQ(upgrade->defenceShadow->sprite, "armour1.0");
  EXPECT_EQ(upgrade->defence->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(upgrade->defenceShadow->enabled());
  EXPECT_EQ(Cost(6), "Max");
}

// The menu learns which row was pressed, and which new part to show on the car when
// the window closes: tires, armour, or the weapon when it first appears.
TEST_F(UpgradeTest, PurchasesTellTheMenuWhichPartToShow) {
  GiveMoney(10000);
  Open();
  struct Step {
    int row;
    int curComponentUp;
  };
  // Row 0 leaves the 3 set before the press, since it brings no part to show; the tire gives 0,
  // the armour 2 and the weapon 1. Setting 3 again before each press keeps one row's answer from
  // passing for the next.
  const Step steps[] = {{0, 3}, {2, 0}, {6, 2}, {7, 1}};
  for (const Step& step : steps) {
    menu->curComponentUp = 3;
    upgrade->UpgradeDone(step.row);
    EXPECT_EQ(Menu::curUpgrade, step.row);
    EXPECT_EQ(menu->curComponentUp, step.curComponentUp) << "row " << step.row;
  }
  // The second weapon level is no new part.
  menu->curComponentUp = 3;
  upgrade->UpgradeDone(7);
  EXPECT_EQ(menu->curComponentUp, 3);
  // A press without the money still names the row.
  Resources::money = 0;
  upgrade->UpgradeDone(4);
  EXPECT_EQ(Menu::curUpgrade, 4);
  EXPECT_EQ(menu->curComponentUp, 3);
}

TEST_F(UpgradeTest, ClearAllDarkensAndUpdateAllShowsTheNewlySelectedCar) {
  GiveMoney(10000);
  Open();
  for (int k = 0; k < 4; ++k) upgrade->UpgradeDone(4);
  ASSERT_EQ(LitCells(4), 4);
  SnapScrolling::selectedCarID = 1;
  // The refresh has to darken the four cells lit for car 0 before it shows car 1, whose first
  // price in this row is 12 × 2 = 24.
  upgrade->UpdateAll();
  EXPECT_EQ(LitCells(4), 0);
  EXPECT_EQ(Cost(4), "$ 24");
  SnapScrolling::selectedCarID = 0;
  upgrade->UpdateAll();
  EXPECT_EQ(LitCells(4), 4);
  EXPECT_EQ(Cost(4), "$ 275");
}

TEST_F(UpgradeTest, ShowDescriptionSwitchesEveryRowAndTheInfo) {
  Open();
  upgrade->ShowDescription(true);
  // Child 4 of a row is shown with the description and child 0 without it, so the two are checked
  // for opposite states.
  for (int i = 0; i < 8; ++i) {
    Transform* row = upgrade->upgrades->transform().GetChild(i);
    EXPECT_TRUE(row->GetChild(4)->gameObject().activeSelf());
    EXPECT_FALSE(row->GetChild(0)->gameObject().activeSelf());
  }
  EXPECT_TRUE(upgrade->hideInfo->activeSelf());
  upgrade->ShowDescription(false);
  EXPECT_FALSE(upgrade->upgrades->transform().GetChild(7)->GetChild(4)->gameObject().activeSelf());
  EXPECT_TRUE(upgrade->upgrades->transform().GetChild(7)->GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(upgrade->hideInfo->activeSelf());
}

// The last component of a car whose other seven are at their maximum makes it a
// fully upgraded car; from the third such car on, maximums report achievement 1
// and no longer count for achievement 0.
TEST_F(UpgradeTest, FullyUpgradedCarsCountForTheSecondAchievement) {
  // The while loop below stops only when the price reads Max, so the money must last for all the
  // purchases or it would not end.
  GiveMoney(1000000);
  Open();
  auto maxAllButTire = [&](int car) {
    SnapScrolling::selectedCarID = car;
    upgrade->UpdateAll();
    // Row 2 is left out so that the tire's second purchase is the maximum that completes the car.
    for (int i : {0, 1, 3, 4, 5, 6, 7}) {
      while (Cost(i) != "Max") upgrade->UpgradeDone(i);
    }
    upgrade->UpgradeDone(2);
    upgrade->UpgradeDone(2);
    ASSERT_EQ(Cost(2), "Max");
  };
  // Car 0 counts 8 maximums, car 1 brings the count to 16, and car 2 adds only its first seven: 16
  // + 7 = 23.
  maxAllButTire(0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(1)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(0)), 8);
  maxAllButTire(1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(0)), 16);
  events.clear();
  maxAllButTire(2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(1)), 3);
  // The third car's last maximum is reported as achievement 1 and not counted for 0.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(0)), 23);
  const auto reports = EventsOf("achievementReport");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(IntField(reports.back().second, "id"), 1);
  EXPECT_EQ(IntField(reports.back().second, "value"), 3);
  // Any later maximum too.
  SnapScrolling::selectedCarID = 3;
  upgrade->UpdateAll();
  upgrade->UpgradeDone(6);
  upgrade->UpgradeDone(6);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Achiev(0)), 23);
  EXPECT_EQ(IntField(EventsOf("achievementReport").back().second, "id"), 1);
}

TEST_F(UpgradeTest, ReportsGoToTheRegisteredListenersAndARegisteredPlayerPostsTheRating) {
  GiveMoney(1000);
  PlayerPrefs::SetString(PrefKeys::kPlayerName, "Ana");
  PlayerPrefs::SetInt(PrefKeys::kAchievements, 400);
  PlayerPrefs::SetInt(PrefKeys::AchTime(3), 55);
  PlayerPrefs::SetInt(PrefKeys::AchTime(16), 1000);  // outside the time points
  Open();
  events.clear();  // the achievements post the registered player's rating when the scene starts
  std::vector<std::pair<int, int>> heard;
  // Registered after Open, because the listener has to be added to the Upgrade of the garage that
  // StartGarage sets up.
  upgrade->onGetAchievCallBack.push_back([&heard](int id, int value) { heard.emplace_back(id, value); });
  upgrade->UpgradeDone(6);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(EventsOf("rating").empty());
  upgrade->UpgradeDone(6);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 1}}));
  // The achievements registered their own listener at scene start: reached once, through it.
  EXPECT_EQ(EventsOf("achievementReport").size(), 1u);
  // The total is the 400 stored points plus the 55 under AchTime(3); the 1000 under AchTime(16) is
  // left out.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTotalAchievs), 455);
  ASSERT_EQ(EventsOf("rating").size(), 1u);
  EXPECT_EQ(IntField(EventsOf("rating")[0].second, "value"), 455);
}

}  // namespace
