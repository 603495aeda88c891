/*
 * Checks which part objects and sprites a car model shows for a stored upgrade record, as a garage
 * model in the scene "Menu" and as a race car in "Map1". A test stores the record, sets the
 * selected car where it matters, and only then loads the scene, because the model reads both while
 * loading. Build gives the model the garage parts and the race parts together, so a test can also
 * see that the set for the other scene is left alone. Active and WheelSprites turn the result into
 * plain lists to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/GarageRig.h"
#include "persistence/SaveData.h"
#include "platform/data/Json.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// One car model with every part object, in the menu (garage model) or in a race.
class CarComponentTest : public GarageRig {
 protected:
  // Stores an upgrade record where car `car` has these tire, defence and weapon values.
  static void Store(int car, float tire, int defence, int weapon) {
    // Replaces the whole stored record, so values from an earlier call are gone. UpgradeInit makes
    // room for ten cars and has to come before the indexed writes; car must be 0 to 9.
    SaveData data;
    data.UpgradeInit(10);
    data.upTire[static_cast<std::size_t>(car)] = tire;
    data.upDefence[static_cast<std::size_t>(car)] = defence;
    data.upWeapon[static_cast<std::size_t>(car)] = weapon;
    PlayerPrefs::SetString(PrefKeys::kData, JsonUtility::ToJson(data));
  }

  static std::vector<Ref<GameObject>> Parts(Scene& s, const std::string& prefix, int count, bool active) {
    std::vector<Ref<GameObject>> parts;
    for (int k = 0; k < count; ++k) {
      GameObject& part = s.CreateObject(prefix + std::to_string(k));
      part.SetActive(active);
      parts.emplace_back(&part);
    }
    return parts;
  }

  // Sets up the state before loading: the first tire on, other parts off, wheels marked "plain". A
  // part that differs afterwards was changed by the model.
  void Build(Scene& s, int carID, int wheels) {
    s.CreateObject("Managers").AddComponent<SaveLoadManager>();
    GameObject& root = s.CreateObject("Car");
    model = &root.AddComponent<CarComponent>();
    model->carID = carID;
    model->wheelsCar = Parts(s, "Tires", 3, false);
    model->wheelsCar[0]->SetActive(true);
    model->defenceCar = Parts(s, "Armour", 2, false);
    model->weaponCar = Parts(s, "Weapon", 2, false);
    // The list has four slots whatever the number of wheels. Those from `wheels` on hold an empty
    // reference, as on a car with fewer wheels.
    for (int k = 0; k < 4; ++k) {
      if (k < wheels) {
        model->wheelsPCar.emplace_back(&s.CreateObject("Wheel" + std::to_string(k)).AddComponent<SpriteRenderer>());
        model->wheelsPCar.back()->sprite = "plain";
      } else {
        model->wheelsPCar.emplace_back();
      }
    }
    model->wheelsPCarSprite = {"w0", "w1", "w2", "w3", "w4", "w5"};
    model->defencePCar = Parts(s, "RaceArmour", 2, false);
    model->weaponPCar = Parts(s, "RaceWeapon", 2, false);
    GameObject& boom = s.CreateObject("Rocket");
    boom.SetActive(false);
    model->boomButton.Reset(&boom);
  }

  // The scene's name decides which set of parts the model fills in. The new scene replaces the old
  // one, so `model` points to a fresh component afterwards.
  void StartIn(const char* sceneName, int carID, int wheels = 2) {
    Load(sceneName, [this, carID, wheels](Scene& s) { Build(s, carID, wheels); });
  }
  static std::vector<bool> Active(const std::vector<Ref<GameObject>>& parts) {
    std::vector<bool> active;
    for (const auto& part : parts) active.push_back(part->activeSelf());
    return active;
  }
  // An empty slot reads as "-", so a list also shows where wheels are missing: two wheels left
  // untouched give plain, plain, -, -.
  std::vector<std::string> WheelSprites() const {
    std::vector<std::string> sprites;
    for (const auto& wheel : model->wheelsPCar) sprites.push_back(wheel ? wheel->sprite : "-");
    return sprites;
  }

  CarComponent* model = nullptr;
};

TEST_F(CarComponentTest, TheGarageModelShowsTheStoredTireArmourAndWeapon) {
  struct Case {
    float tire;
    int defence;
    int gun;
    std::vector<bool> tires, armour, weapon;
  };
  const Case cases[] = {
      {0.0f, 0, 0, {true, false, false}, {false, false}, {false, false}},
      {0.2f, 1, 3, {false, true, false}, {true, false}, {true, false}},
      // Both armour pieces at the second level, not only the second one.
      {0.4f, 2, 21, {false, false, true}, {true, true}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tire);
    // Stored before the load, since the model picks its parts while loading. Tire values 0, 0.2
    // and 0.4 stand for the first, second and third tire object.
    Store(3, c.tire, c.defence, c.gun);
    StartIn("Menu", 3);
    EXPECT_EQ(Active(model->wheelsCar), c.tires);
    EXPECT_EQ(Active(model->defenceCar), c.armour);
    EXPECT_EQ(Active(model->weaponCar), c.weapon);
    // The race's objects are not the garage model's business.
    EXPECT_EQ(WheelSprites(), (std::vector<std::string>{"plain", "plain", "-", "-"}));
    EXPECT_FALSE(model->defencePCar[0]->activeSelf());
  }
}

// The extra piece of car 9 shows when car 9 is the selected car at the time its model
// loads; a full weapon on another car shows only the ordinary weapon.
TEST_F(CarComponentTest, OnlyTheSelectedCarNineShowsItsExtraWeaponPiece) {
  // SetUp has selected car 0, so car 9 loads here with a full weapon but without being the
  // selected car.
  Store(9, 0.0f, 0, 21);
  StartIn("Menu", 9);
  EXPECT_EQ(Active(model->weaponCar), (std::vector<bool>{true, false}));
  SnapScrolling::selectedCarID = 9;
  // A new selection shows only after the parts are loaded again, hence the direct call.
  model->LoadComponents();
  EXPECT_EQ(Active(model->weaponCar), (std::vector<bool>{true, true}));

  Store(5, 0.0f, 0, 21);
  // Selected before the load this time, so the car number alone is what keeps the extra piece
  // hidden.
  SnapScrolling::selectedCarID = 5;
  StartIn("Menu", 5);
  EXPECT_EQ(Active(model->weaponCar), (std::vector<bool>{true, false}));
}

TEST_F(CarComponentTest, TheRaceCarShowsItsWheelsArmourAndWeapon) {
  struct Case {
    int wheels;
    float tire;
    std::vector<std::string> sprites;
  };
  // The first three slots take the sprite of the tire's level and the fourth the one three places
  // further: 0.4 is level 2, giving w2 for three wheels and w5 for the last. Empty slots are
  // passed over.
  const Case cases[] = {
      {2, 0.0f, {"w0", "w0", "-", "-"}},
      {3, 0.2f, {"w1", "w1", "w1", "-"}},
      {4, 0.4f, {"w2", "w2", "w2", "w5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wheels);
    Store(7, c.tire, 2, 6);
    StartIn("Map1", 7, c.wheels);
    EXPECT_EQ(WheelSprites(), c.sprites);
    EXPECT_EQ(Active(model->defencePCar), (std::vector<bool>{true, true}));
    EXPECT_EQ(Active(model->weaponPCar), (std::vector<bool>{true, false}));
    // The button stays off even though a weapon is shown, as this is not car 9 at full weapon.
    EXPECT_FALSE(model->boomButton->activeSelf());
    // The garage model's objects stay as they were.
    EXPECT_EQ(Active(model->defenceCar), (std::vector<bool>{false, false}));
  }
}

TEST_F(CarComponentTest, CarNineAtFullWeaponCarriesTheLauncherAndItsButtonInTheRace) {
  // Three things come together for the launcher: the model is car 9, it is the selected car, and
  // its stored weapon is 21.
  SnapScrolling::selectedCarID = 9;
  Store(9, 0.0f, 0, 21);
  StartIn("Map1", 9, 4);
  EXPECT_EQ(Active(model->weaponPCar), (std::vector<bool>{true, true}));
  EXPECT_TRUE(model->boomButton->activeSelf());
  EXPECT_EQ(Active(model->defencePCar), (std::vector<bool>{false, false}));

  // Without a weapon nothing is shown, and no upgrade record at all reads as all zeros.
  PlayerPrefs::DeleteKey(PrefKeys::kData);
  // Car 9 is still selected, so the missing record alone takes the launcher and its button away.
  StartIn("Map1", 9, 4);
  EXPECT_EQ(Active(model->weaponPCar), (std::vector<bool>{false, false}));
  EXPECT_FALSE(model->boomButton->activeSelf());
  // Level 0 gives w0 for the first three wheels and w0 + 3 = w3 for the fourth.
  EXPECT_EQ(WheelSprites(), (std::vector<std::string>{"w0", "w0", "w0", "w3"}));
}

}  // namespace
