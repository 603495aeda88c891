/*
 * Tests the garage carousel by dragging, swiping and buying in a hand-built menu scene, then
 * reading back panels, bars, lock pictures and stored values. A test first writes progress to
 * PlayerPrefs, then StartCarousel loads a scene through Build, and some frames pass before the
 * first drag. The selected car and the stored car are separate: the first follows the scroll
 * position even onto a locked car, the second stays on a usable one. Both live outside the scene,
 * so a second StartCarousel acts as a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "garage/GarageRig.h"
#include "persistence/RecordSizes.h"
#include "persistence/SaveStage.h"
#include "platform/data/Json.h"
#include "platform/scene/Time.h"

namespace {

// The carousel on its content, the panels it switches, the three bars and ten car
// models made from templates (each a CarComponent with its lock picture).
class CarouselTest : public GarageRig {
 protected:
  static constexpr float kWidth = 1200.0f;
  static constexpr int kOffset = 300;
  static constexpr int kPrice = 25000;

  // The number after the GarageCar prefix becomes the carID, so GarageCar7 gives 7, and a name
  // without digits there makes std::stoi throw. Only car 9 is built with its lock picture on, so
  // finding it off later proves that the carousel switched it off.
  void SetUp() override {
    GarageRig::SetUp();
    Scene::SetTemplateBuilder([](Scene& s, std::string_view name, Vec2 position, float) -> GameObject* {
      GameObject& model = s.CreateObject(std::string(name));
      model.transform().localPosition = position;
      CarComponent& car = model.AddComponent<CarComponent>();
      car.carID = std::stoi(std::string(name.substr(std::string_view("GarageCar").size())));
      Image& lock = s.CreateObject(std::string(name) + "Lock", &model).AddComponent<Image>();
      lock.SetEnabled(car.carID == 9);
      car.lockCar.Reset(&lock);
      return &model;
    });
  }
  // The builder is static state of Scene; left in place it would go on serving the scenes of later
  // tests.
  void TearDown() override {
    Scene::SetTemplateBuilder(nullptr);
    GarageRig::TearDown();
  }

  void Build(Scene& s) {
    GameObject& managers = s.CreateObject("Managers");
    saves = &managers.AddComponent<SaveLoadManager>();
    managers.AddComponent<Resources>().playerMoney.Reset(&Label(s, "MenuMoney"));
    auto panel = [&](const char* name, bool active) {
      GameObject& object = s.CreateObject(name);
      object.SetActive(active);
      return &object;
    };
    GameObject* accept = panel("AcceptPanel", true);
    GameObject* second = panel("SecondCarPanel", false);
    GameObject* buy = panel("UnLockCar", false);
    buy->AddComponent<Text>();
    // Names and sides cross over: swiping right leads back to the previous car, so SwipeRight is
    // the left button, hidden on the first car.
    GameObject* left = panel("SwipeRight", false);
    GameObject* right = panel("SwipeLeft", true);
    Text& lockText = Label(s, "CarLockText");
    GameObject* bars[3];
    for (int b = 0; b < 3; ++b) {
      bars[b] = &s.CreateObject("Indicator" + std::to_string(b + 1));
      for (int k = 0; k < 10; ++k) Cell(s, *bars[b], k);
    }
    AudioSource& sound = s.CreateObject("GarageSound").AddComponent<AudioSource>();

    GameObject& content = s.CreateObject("UpgradeContent");
    carousel = &content.AddComponent<SnapScrolling>();
    carousel->carOffset = kOffset;
    carousel->snapSpeed = 10.0f;
    carousel->curCost = kPrice;
    for (int i = 0; i < RecordSizes::kCars; ++i) carousel->carTemplates.push_back("GarageCar" + std::to_string(i));
    carousel->carWidths.assign(RecordSizes::kCars, kWidth);
    carousel->acceptPanel.Reset(accept);
    carousel->secondCarPanel.Reset(second);
    carousel->buyBut.Reset(buy);
    carousel->leftBut.Reset(left);
    carousel->rightBut.Reset(right);
    carousel->carLockText.Reset(&lockText);
    carousel->indicator1.Reset(bars[0]);
    carousel->indicator2.Reset(bars[1]);
    carousel->indicator3.Reset(bars[2]);
    carousel->audioSource.Reset(&sound);
    carousel->buyCarSound = {"coin", "thud"};
    carousel->saveLoadManager.Reset(saves);
    carousel->carLevelText1.SetEntry(0, "Finish map");
    carousel->carLevelText2.SetEntry(0, "to unlock");
    carousel->carAchivText1.SetEntry(0, "Collect");
    carousel->carAchivText2.SetEntry(0, "points");
  }

  // Prefs and static values meant for the start must be set before this call. The ASSERT returns
  // only from this helper, so after a failure here the calling test still goes on.
  void StartCarousel() {
    Load("Menu", [this](Scene& s) { Build(s); });
    ASSERT_EQ(SnapScrolling::instance.get(), carousel);
  }

  // Stages finished so far: the road entries that are unlocked.
  static void Finished(const std::vector<int>& roadIndices) {
    // A new record is written whole, so a call replaces earlier progress instead of adding to it.
    // The indices are road entries, not map numbers: in the tests entry 3 finishes map 1, entry 9
    // map 3 and entry 13 map 5. StageInit comes first because the loop writes to entries that must
    // already exist.
    SaveStage stage;
    stage.StageInit();
    for (int index : roadIndices) stage.road[static_cast<std::size_t>(index)] = true;
    PlayerPrefs::SetString(PrefKeys::kDataStage, JsonUtility::ToJson(stage));
  }

  // Counts 60 frames a second; the added half rounds to the nearest frame, so 1.5 seconds gives
  // 90.
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // A drag that ends with the content at x, then time to settle.
  void DragTo(float x) {
    // The content moves a tenth of the way per frame, so the carousel sees the cars in between.
    // Even the drag from car 0 to car 9, 13500 units, moves 1350 a frame, less than one car's
    // 1500. Scrolling(false) releases the content and lets the snap begin.
    carousel->Scrolling(true);
    const float from = carousel->ContentX();
    for (int step = 1; step <= 10; ++step) {
      carousel->transform().localPosition.x = from + (x - from) * static_cast<float>(step) / 10.0f;
      RunFrames(1);
    }
    carousel->Scrolling(false);
    RunSeconds(2.0f);
  }
  // The content position that centres a car; it grows more negative for later cars, -4500 for car
  // 3.
  float CarX(int car) const { return -(kWidth + kOffset) * static_cast<float>(car); }

  bool Locked(int car) const {
    return carousel->instCars[static_cast<std::size_t>(car)]->GetComponent<CarComponent>()->lockCar->enabled();
  }
  std::vector<int> Bars() {
    std::vector<int> lit;
    for (GameObject* bar : {carousel->indicator1.get(), carousel->indicator2.get(), carousel->indicator3.get()}) {
      int n = 0;
      for (CellSlot* cell : bar->GetComponentsInChildren<CellSlot>(true)) n += cell->IsLit() ? 1 : 0;
      lit.push_back(n);
    }
    return lit;
  }

  SnapScrolling* carousel = nullptr;
};

TEST_F(CarouselTest, AFreshStoreOpensOnTheFirstCar) {
  StartCarousel();
  // The carousel holds the stored car for its first second; 1.5 seconds gets past that, and later
  // tests wait as long before they drag.
  RunSeconds(1.5f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), 0);
  EXPECT_EQ(Bars(), (std::vector<int>{3, 2, 4}));
  EXPECT_FALSE(carousel->leftBut->activeSelf());
  EXPECT_TRUE(carousel->rightBut->activeSelf());
  EXPECT_FLOAT_EQ(carousel->ContentX(), 0.0f);
  // The cars stand one box and one gap apart.
  EXPECT_FLOAT_EQ(carousel->carsPos[3].x, CarX(3));
}

TEST_F(CarouselTest, StartsOnTheStoredCarAndHoldsThereForTheFirstSecond) {
  Finished({0, 1, 2, 3, 4, 5, 6});
  PlayerPrefs::SetInt(PrefKeys::kCar, 3);
  StartCarousel();
  RunSeconds(0.5f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 3);
  // Compared without the one-unit margin used after drags: at the start the content is placed on
  // the car, not pulled towards it.
  EXPECT_FLOAT_EQ(carousel->ContentX(), CarX(3));
  EXPECT_EQ(Bars(), (std::vector<int>{8, 3, 5}));
  RunSeconds(1.0f);
  EXPECT_TRUE(carousel->isCarSet);
  EXPECT_EQ(SnapScrolling::selectedCarID, 3);
}

// Scrolling back from an unlocked car 3 to car 1, which no ad has unlocked: every car
// the scan passes is examined, so "Car" ends as car 0, the last usable one below.
TEST_F(CarouselTest, ScrollingFromCarThreeToALockedCarOneKeepsCarZero) {
  Finished({0, 1, 2, 3, 4, 5, 6});
  PlayerPrefs::SetInt(PrefKeys::kCar, 3);
  StartCarousel();
  RunSeconds(1.5f);
  DragTo(CarX(1) + 100.0f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), 0);
  EXPECT_TRUE(carousel->secondCarPanel->activeSelf());
  EXPECT_FALSE(carousel->acceptPanel->activeSelf());
  EXPECT_TRUE(Locked(1));
  EXPECT_FALSE(carousel->acceptCar);
  EXPECT_NEAR(carousel->ContentX(), CarX(1), 1.0f);  // snapped onto car 1
  // Back on car 0 it is stored again.
  DragTo(CarX(0) - 50.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), 0);
  EXPECT_TRUE(carousel->acceptPanel->activeSelf());
  EXPECT_FALSE(carousel->secondCarPanel->activeSelf());
}

// The video offer belongs to car 1 alone: passing it on the way to another car must
// not leave it over that car's own panel, whether the car is usable, locked or for sale.
TEST_F(CarouselTest, TheVideoOfferGoesWithTheCarThatHasIt) {
  Finished({0, 1, 2, 3});  // map 1: car 2 is usable, car 3 is not
  // One car for each state: 2 usable, 3 locked, 9 for sale. Prefs are kept between rounds, so the
  // second round opens on car 2, stored by the first.
  for (int car : {2, 3, 9}) {
    SCOPED_TRACE("car " + std::to_string(car));
    StartCarousel();
    RunSeconds(1.5f);
    DragTo(CarX(1));
    // Without this check the last expectation would also pass if the offer had never been shown.
    ASSERT_TRUE(carousel->secondCarPanel->activeSelf());
    DragTo(CarX(car));
    EXPECT_EQ(SnapScrolling::selectedCarID, car);
    EXPECT_FALSE(carousel->secondCarPanel->activeSelf());
  }
}

// The race drives the selected car: one left on a locked car must not be raced.
TEST_F(CarouselTest, LeavingTheGarageOnALockedCarHandsTheRaceTheStoredCar) {
  Finished({0, 1, 2, 3});
  StartCarousel();
  RunSeconds(1.5f);
  DragTo(CarX(3));
  ASSERT_EQ(SnapScrolling::selectedCarID, 3);
  ASSERT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), 2);
  // selectedCarID is static and would carry 3 into the race; loading another scene must bring it
  // back to 2.
  Load("Map1", nullptr);
  EXPECT_EQ(SnapScrolling::selectedCarID, 2);
}

TEST_F(CarouselTest, ALockedCarLeavesTheHighestUsableCarBelowItAndItsTier) {
  PlayerPrefs::SetInt(PrefKeys::kSecondCar, 1);
  Finished({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Achievements::achievPoints = 17999;
  StartCarousel();
  RunSeconds(1.5f);
  DragTo(CarX(7));
  EXPECT_EQ(SnapScrolling::selectedCarID, 7);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), 6);
  // The stored tier is not the car number: car 6 stores 5, and in the cases below cars 4 and 5
  // both store 4.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kIndexCar), 5);
  EXPECT_EQ(carousel->carLockText->text, "Collect 18000 points");
  EXPECT_TRUE(Locked(7));
  EXPECT_FALSE(Locked(6));
  EXPECT_EQ(Bars(), (std::vector<int>{6, 9, 7}));
}

TEST_F(CarouselTest, UnlockConditionsAndLockTexts) {
  struct Case {
    const char* name;
    int car;
    std::vector<int> finished;
    int points;
    bool usable;
    std::string lockText;
    int indexCar;  // the tier stored, when usable
  };
  // Rows sit on both sides of a limit: 14999 and 15000 points for car 4, while road entry 9 opens
  // car 5 but not car 6.
  const Case cases[] = {
      {"car 2 before map 1", 2, {0, 1, 2}, 0, false, "Finish map 1, to unlock", 0},
      {"car 2 after map 1", 2, {0, 1, 2, 3}, 0, true, "", 2},
      {"car 3 after map 1 only", 3, {0, 1, 2, 3}, 0, false, "Finish map 2, to unlock", 0},
      {"car 4 one point short", 4, {0}, 14999, false, "Collect 15000 points", 0},
      {"car 4 with the points", 4, {0}, 15000, true, "", 4},
      {"car 5 after map 3", 5, {0, 9}, 0, true, "", 4},
      {"car 6 before map 4", 6, {0, 9}, 0, false, "Finish map 4, to unlock", 0},
      {"car 8 after map 5", 8, {0, 13}, 0, true, "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store, the selected car and the points outlive a scene, so they are set anew; otherwise
    // progress from one row would leak into the next.
    PlayerPrefs::DeleteAll();
    SnapScrolling::selectedCarID = 0;
    Finished(c.finished);
    Achievements::achievPoints = c.points;
    StartCarousel();
    RunSeconds(1.5f);
    DragTo(CarX(c.car));
    EXPECT_EQ(SnapScrolling::selectedCarID, c.car);
    EXPECT_EQ(carousel->acceptCar, c.usable);
    EXPECT_EQ(carousel->acceptPanel->activeSelf(), c.usable);
    EXPECT_EQ(carousel->carLockText->text, c.lockText);
    EXPECT_EQ(Locked(c.car), !c.usable);
    if (c.usable) {
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), c.car);
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kIndexCar), c.indexCar);
    } else {
      EXPECT_NE(PlayerPrefs::GetInt(PrefKeys::kCar), c.car);
    }
  }
}

// FixedUpdate is called directly so that the number of steps is exact and not left to the frame
// loop.
TEST_F(CarouselTest, AnArrowMovesThirteenStepsThenSnapsOntoTheNextCar) {
  StartCarousel();
  RunSeconds(1.5f);
  carousel->SwipeLeft();
  // Twelve steps of 120 fall short of 1500 and do not snap; the thirteenth ends the
  // move at -1560, and the snap then starts pulling towards car 1.
  for (int step = 0; step < 12; ++step) carousel->FixedUpdate();
  EXPECT_FLOAT_EQ(carousel->ContentX(), -1440.0f);
  EXPECT_TRUE(carousel->isRight);
  EXPECT_TRUE(carousel->isScrolling);
  carousel->FixedUpdate();
  EXPECT_FALSE(carousel->isRight);
  EXPECT_FALSE(carousel->isScrolling);
  EXPECT_GT(carousel->ContentX(), -1560.0f);
  EXPECT_LT(carousel->ContentX(), -1500.0f);
  RunSeconds(2.0f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 1);
  EXPECT_NEAR(carousel->ContentX(), CarX(1), 1.0f);
  carousel->SwipeRight();
  RunSeconds(2.0f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 0);
  EXPECT_NEAR(carousel->ContentX(), 0.0f, 1.0f);
}

TEST_F(CarouselTest, TheRightArrowHidesOnlyAtTheLastCar) {
  StartCarousel();
  RunSeconds(1.5f);
  const int last = RecordSizes::kCars - 1;
  DragTo(CarX(last - 1));
  EXPECT_EQ(SnapScrolling::selectedCarID, last - 1);
  EXPECT_TRUE(carousel->rightBut->activeSelf());
  EXPECT_TRUE(carousel->leftBut->activeSelf());
  DragTo(CarX(last));
  EXPECT_EQ(SnapScrolling::selectedCarID, last);
  EXPECT_FALSE(carousel->rightBut->activeSelf());
}

TEST_F(CarouselTest, TheLastCarIsBoughtForItsPriceAndStaysBoughtAfterARestart) {
  GiveMoney(kPrice - 1);
  StartCarousel();
  RunSeconds(1.5f);
  DragTo(CarX(9));
  ASSERT_EQ(SnapScrolling::selectedCarID, 9);
  EXPECT_TRUE(carousel->buyBut->activeSelf());  // the offer instead of the accept panel
  EXPECT_FALSE(carousel->acceptPanel->activeSelf());
  EXPECT_EQ(carousel->buyBut->GetComponent<Text>()->text, "$ 25000");
  EXPECT_TRUE(Locked(9));

  carousel->UnLockCar();
  EXPECT_EQ(Resources::money, kPrice - 1);
  // The key number is one above the car index, so Car(10) belongs to car 9.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Car(10)));
  EXPECT_EQ(carousel->audioSource->lastOneShot(), "thud");
  EXPECT_TRUE(Locked(9));
  EXPECT_NE(PlayerPrefs::GetInt(PrefKeys::kCar), 9);

  // Exactly the price is enough: 24999 plus 1 buys the car and leaves 0.
  Resources::instance->ChangeMoney(1);
  carousel->UnLockCar();
  EXPECT_EQ(Resources::money, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kMoney), 0);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::Car(10)), "Yes");
  EXPECT_EQ(carousel->audioSource->lastOneShot(), "coin");
  EXPECT_FALSE(carousel->buyBut->activeSelf());
  EXPECT_TRUE(carousel->acceptPanel->activeSelf());
  EXPECT_FALSE(Locked(9));
  // UnLockCar is not relied on to store the current car; that is expected only after two more
  // frames.
  RunFrames(2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCar), 9);

  // A new menu: the bought car is usable, without its lock or the offer.
  StartCarousel();
  // The template builder made this car with its lock on again, so the carousel must have read the
  // purchase from the store while starting.
  EXPECT_FALSE(Locked(9));
  RunSeconds(1.5f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 9);
  // A small drag makes the carousel settle on car 9 again, and the purchase must hold there too.
  DragTo(CarX(9) + 20.0f);
  EXPECT_TRUE(carousel->acceptCar);
  EXPECT_FALSE(Locked(9));
  EXPECT_FALSE(carousel->buyBut->activeSelf());
}

}  // namespace
