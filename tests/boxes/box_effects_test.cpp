/*
 * Opens boxes in a test race and checks what their effects change on the car, road, zombies or
 * camera, and what is left when they end. Effects go in through NoticeUI, and RunSeconds then
 * carries the race past their duration. Most effects register in DestroyObj::curEffect and stay
 * there after ending, so the next box in the same race cancels them again; several tests open two
 * boxes in a row for that reason. The last tests need no race and look at the effect assets
 * themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "boxes/BoxRig.h"
#include "persistence/PrefKeys.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

class BoxEffectsTest : public BoxRig {
 protected:
  // Looked up at each call, so it follows the current race's car; a race must have been started.
  Rigidbody2D& Body() { return *car->gameObject().GetComponent<Rigidbody2D>(); }
  float RoadFriction() { return race->roadCollider->sharedMaterial()->friction(); }
};

TEST_F(BoxEffectsTest, TwoSpeedBoxesInARowDoubleTheTopSpeedOnceAndTheEndGivesItBack) {
  StartBoxRace();
  const float before = car->maxSpeed;
  auto speed = Only(Effect("SpeedEffect", 10));
  // The second box opens at 2 s, while the first, due to end at 10 s, is still running. The speed
  // must then be twice the original, not four times.
  notice->ShowBoxNotice(speed);
  RunSeconds(2.0f);
  notice->ShowBoxNotice(speed);
  EXPECT_FLOAT_EQ(car->maxSpeed, before * 2.0f);
  // Reaches 12.5 s, past the ends of both boxes at 10 and 12 s.
  RunSeconds(10.5f);
  EXPECT_FLOAT_EQ(car->maxSpeed, before);
}

TEST_F(BoxEffectsTest, SlowDownAfterAFinishedSpeedBoxEndsAtTheUpgradedSpeed) {
  StartBoxRace();
  const float upgraded = CarController::startSpeed;
  notice->ShowBoxNotice(Only(Effect("SpeedEffect", 2)));
  RunSeconds(2.5f);
  ASSERT_FLOAT_EQ(car->maxSpeed, upgraded);
  // The finished speed box is still registered, so this box first cancels it and then applies its
  // own factor. The factor must act on the upgraded speed, and that same speed must come back at
  // the end.
  notice->ShowBoxNotice(Only(Effect("DeSpeedEffect", 2)));
  EXPECT_FLOAT_EQ(car->maxSpeed, upgraded * 0.7f);
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(car->maxSpeed, upgraded);
}

TEST_F(BoxEffectsTest, FreeFuelSpendsNoFuelAndTheConsumptionComesBack) {
  StartBoxRace();
  const float consumption = car->consuption;
  carManager->GasDown();
  RunSeconds(0.5f);
  notice->ShowBoxNotice(Only(Effect("FuelEffect", 3)));
  // Read after the box opens, so fuel burnt in the half second before does not count.
  const float fuel = car->fuel;
  // Still inside the effect's 3 s, with the gas held since before the box.
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(car->fuel, fuel);
  // Now 3.5 s after opening: the effect has ended, and the gas still held down must burn fuel
  // again.
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(car->consuption, consumption);
  EXPECT_LT(car->fuel, fuel);
}

TEST_F(BoxEffectsTest, SlipperyThenStickyRoadReturnsToTheFrictionBeforeBoth) {
  StartBoxRace();
  const float road = RoadFriction();
  notice->ShowBoxNotice(Only(Effect("WheelDeEffect", 2)));
  EXPECT_FLOAT_EQ(RoadFriction(), 0.05f);
  RunSeconds(2.5f);
  // The slippery effect has ended by now, so the value saved here has to be the road's own
  // friction; saving 0.05 would leave the road slippery for good.
  notice->ShowBoxNotice(Only(Effect("WheelBuffEffect", 2)));
  EXPECT_FLOAT_EQ(RoadFriction(), 1.0f);
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(RoadFriction(), road);
}

// Effects whose end writes fixed values, not saved ones.
struct FixedCase {
  const char* type;
  float gravity;  // the car's gravity scale while it runs
  Vec2 scale;     // a zombie's scale while it runs
  float voice;    // Ragdoll.changeVoice while it runs
  bool zombies;   // the end sets the zombies back to (1, 1) and voice 0
};

// BoxEffectsTest is already a test fixture, so WithParamInterface adds just the parameter.
class FixedUndoTest : public BoxEffectsTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedUndoTest, RunsItsChangeAndEndsOnTheFixedValues) {
  StartBoxRace();
  // Chosen to differ from the fixed end values of (1, 1) and 0, so a value that was left alone can
  // be told from one that was reset. After MoonEffect the width is still 1.2; after
  // LittleZombieEffect it is 1.
  Named("ZombieA")->transform().localScale = {1.2f, 0.9f};
  Ragdoll::changeVoice = 0.3f;
  const bool zombies = GetParam().zombies;
  // Takes the effect itself rather than a list to draw from.
  notice->ShowSpecBoxNotice(Effect(GetParam().type, 2));
  EXPECT_FLOAT_EQ(Body().gravityScale(), GetParam().gravity);
  EXPECT_FLOAT_EQ(ZombieScale().x, GetParam().scale.x);
  EXPECT_FLOAT_EQ(ZombieScale().y, GetParam().scale.y);
  EXPECT_FLOAT_EQ(Ragdoll::changeVoice, GetParam().voice);
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(Body().gravityScale(), 1.0f);
  EXPECT_FLOAT_EQ(ZombieScale().x, zombies ? 1.0f : 1.2f);
  EXPECT_FLOAT_EQ(ZombieScale().y, zombies ? 1.0f : 0.9f);
  EXPECT_FLOAT_EQ(Ragdoll::changeVoice, zombies ? 0.0f : 0.3f);
}

// The two gravity effects list the scale and voice the test set beforehand, as they must not touch
// them. The lambda names each case after its effect; such names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Effects, FixedUndoTest,
                         ::testing::Values(FixedCase{"MoonEffect", -3.0f, {1.2f, 0.9f}, 0.3f, false},
                                           FixedCase{"JupiterEffect", 12.0f, {1.2f, 0.9f}, 0.3f, false},
                                           FixedCase{"LittleZombieEffect", 1.0f, {0.7f, 0.7f}, 0.5f, true},
                                           FixedCase{"HugeZombieEffect", 1.0f, {1.6f, 1.6f}, -0.2f, true},
                                           FixedCase{"FatZombieEffect", 1.0f, {1.5f, 1.0f}, -0.2f, true}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(BoxEffectsTest, ZombieSizeWithoutZombiesLeavesTheVoiceAlone) {
  StartBoxRace();
  // With both tags gone, a search by tag finds no zombie, although the objects are still in the
  // scene.
  for (const char* name : {"ZombieA", "ZombieB"}) Named(name)->tag = "Untagged";
  Ragdoll::changeVoice = 0.25f;
  notice->ShowSpecBoxNotice(Effect("LittleZombieEffect", 1));
  RunSeconds(1.5f);
  // Checked after the end, so it covers both the change and the usual reset to 0.
  EXPECT_FLOAT_EQ(Ragdoll::changeVoice, 0.25f);
}

// The four effects the design leaves open: what they change, and that the end gives it back.
struct OpenCase {
  const char* type;
  std::function<float(const CarController&)> read;
  float factor;  // the value while it runs, over the value before
};

class OpenEffectTest : public BoxEffectsTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenEffectTest, ChangesTheCarWhileItRunsAndDoesNotRegister) {
  StartBoxRace();
  const float before = GetParam().read(*car);
  // From a starting value of 0 the factor check would compare 0 with 0 and prove nothing.
  ASSERT_NE(before, 0.0f);
  notice->ShowBoxNotice(Only(Effect(GetParam().type, 2)));
  EXPECT_FLOAT_EQ(GetParam().read(*car), before * GetParam().factor);
  // SetUp cleared the slot and no other box was opened, so null means this effect did not
  // register.
  EXPECT_EQ(DestroyObj::curEffect, nullptr);
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(GetParam().read(*car), before);
}

// ResEffect has factor 0, which no division can undo: its end has to restore a saved value.
INSTANTIATE_TEST_SUITE_P(
    Effects, OpenEffectTest,
    ::testing::Values(OpenCase{"AccelEffect", [](const CarController& c) { return c.accel; }, 4.0f},
                      OpenCase{"DeAccelEffect", [](const CarController& c) { return c.accel; }, 0.25f},
                      OpenCase{"PedalsEffect", [](const CarController& c) { return c.corSpeed; }, 0.5f},
                      OpenCase{"ResEffect", [](const CarController& c) { return c.deltaStrenght; }, 0.0f}),
    [](const auto& info) { return std::string(info.param.type); });

TEST_F(BoxEffectsTest, SlippingPedalSetsThePedalFlagForItsTime) {
  StartBoxRace();
  notice->ShowBoxNotice(Only(Effect("PedalsEffect", 2)));
  EXPECT_TRUE(carManager->pedalsError);
  RunSeconds(2.5f);
  EXPECT_FALSE(carManager->pedalsError);
}

TEST_F(BoxEffectsTest, AQuickStartCutShortByTheNextBoxDoesNotStackOnItself) {
  StartBoxRace();
  const float accel = car->accel;
  auto quick = Only(Effect("AccelEffect", 10));  // one asset, as every box shares it
  // This effect does not register, so the next box will not cancel it and its end stays pending.
  notice->ShowBoxNotice(quick);
  RunSeconds(1.0f);
  notice->ShowBoxNotice(quick);
  // Four times the original, not sixteen: the shared asset must not take the already raised value
  // as its base.
  EXPECT_FLOAT_EQ(car->accel, accel * 4.0f);
  RunSeconds(9.5f);  // the first box's pending end, which the second did not cancel
  // This is 10.5 s after the first box. The first box's end at 10 s has already restored the
  // value, before the second's own end at 11 s.
  EXPECT_FLOAT_EQ(car->accel, accel);
}

TEST_F(BoxEffectsTest, BoostAndAmmunitionAreRefilled) {
  StartBoxRace();
  car->boost = 5.0f;
  notice->ShowBoxNotice(Only(Effect("BoostEffect", 1)));
  EXPECT_FLOAT_EQ(car->boost, car->startBoost);

  // With car 2 selected, the ammunition must come from index 2 of upWeapon. The other entries are
  // 0, so reading a wrong index would show.
  PlayerPrefs::SetInt(PrefKeys::kCar, 2);
  auto* saves = scene().FindObjectOfType<SaveLoadManager>();
  (*saves->dataLoad.upWeapon).assign(10, 0);
  (*saves->dataLoad.upWeapon)[2] = 7;
  // The rig has no such text, so it is made here, before the box that writes to it is opened.
  scene().CreateObject("PatronCount").AddComponent<Text>().text = "0";
  notice->ShowBoxNotice(Only(Effect("WeaponEffect", 1)));
  EXPECT_EQ(Weapon::patronCount, 7);
  EXPECT_EQ(Named("PatronCount")->GetComponent<Text>()->text, "7");
}

TEST_F(BoxEffectsTest, CameraShakesWithItsFirstClipAndSettlesAtTheEnd) {
  StartBoxRace();
  auto& animation = Named("SceneCamera")->AddComponent<Animation>();
  // Order matters: the first clip plays while the effect runs, the second when it ends.
  animation.clips = {"Shake", "Steady"};
  notice->ShowBoxNotice(Only(Effect("CameraEffect", 2)));
  EXPECT_EQ(animation.lastPlayed(), "Shake");
  RunSeconds(2.5f);
  EXPECT_EQ(animation.lastPlayed(), "Steady");
}

TEST_F(BoxEffectsTest, ThirteenTypesRegisterAndFourDoNot) {
  StartBoxRace();
  int registered = 0;
  for (const char* type : {"AccelEffect", "BoostEffect", "CameraEffect", "DeAccelEffect", "DeSpeedEffect",
                           "FatZombieEffect", "FuelEffect", "HugeZombieEffect", "JupiterEffect",
                           "LittleZombieEffect", "MoonEffect", "PedalsEffect", "ResEffect", "SpeedEffect",
                           "WeaponEffect", "WheelBuffEffect", "WheelDeEffect"}) {
    // Emptied for each type, so an earlier registration is not taken for this one's.
    DestroyObj::curEffect.reset();
    auto effect = Effect(type);
    // Called without the notice, so no time passes; the cancel below undoes the change before the
    // next type is tried.
    effect->Use();
    const bool registers = DestroyObj::curEffect == effect;
    effect->CancelUse();
    registered += registers ? 1 : 0;
    const std::string name(type);
    const bool open = name == "AccelEffect" || name == "DeAccelEffect" || name == "PedalsEffect" || name == "ResEffect";
    EXPECT_EQ(registers, !open) << type;
  }
  // Seventeen types less the four open ones.
  EXPECT_EQ(registered, 13);
}

// --- one race after another ---

TEST_F(BoxEffectsTest, ALaterRaceNeverGetsTheTopSpeedOrFrictionSavedInAnEarlierOne) {
  StartBoxRace();
  // Kept in variables because both are cancelled by hand at the end, in a race they were not used
  // in.
  auto speed = Effect("SpeedEffect", 10);
  auto slippery = Effect("WheelDeEffect", 10);
  notice->ShowBoxNotice(Only(speed));
  RunSeconds(11.0f);                         // ended; still the registered effect
  notice->ShowBoxNotice(Only(slippery));     // the scene changes before it ends
  RunSeconds(1.0f);

  Tuning upgraded;
  // Top speed is negative in this game, so a faster car has a lower number; that is why the check
  // below is ASSERT_LT.
  upgraded.maxSpeed = -2600.0f;  // the car of the next race is faster
  // The fixture's SetUp does not run again here, so the statics it resets are not cleared by it
  // between the two races.
  StartBoxRace(upgraded);
  const float fast = car->maxSpeed;
  ASSERT_LT(fast, -2000.0f);
  const float road = RoadFriction();
  // Drops the first race's events, so the count below covers the new race alone.
  events.clear();
  notice->ShowBoxNotice(Only(Effect("BoostEffect", 1)));
  // The effect left over from the earlier race must not be cancelled here, as that could write its
  // saved friction to the new road.
  EXPECT_EQ(Count("boxEffect", "phase", "cancel"), 0);
  EXPECT_FLOAT_EQ(car->maxSpeed, fast);
  EXPECT_FLOAT_EQ(RoadFriction(), road);

  // Even called directly, a cancel leaves a car and road it saved nothing from alone.
  speed->CancelUse();
  slippery->CancelUse();
  EXPECT_FLOAT_EQ(car->maxSpeed, fast);
  EXPECT_FLOAT_EQ(RoadFriction(), road);
}

TEST_F(BoxEffectsTest, WithinARaceAnEndedEffectIsUndoneAgainWithTheSameValue) {
  StartBoxRace();
  const float before = car->maxSpeed;
  notice->ShowBoxNotice(Only(Effect("SpeedEffect", 1)));
  RunSeconds(1.5f);
  notice->ShowBoxNotice(Only(Effect("FuelEffect", 1)));
  // The speed box ended at 1 s, yet opening the next one at 1.5 s cancels it once more, with the
  // reason cutShort. Undoing twice must therefore give the same speed as undoing once.
  EXPECT_EQ(Count("boxEffect", "reason", "cutShort"), 1);
  EXPECT_FLOAT_EQ(car->maxSpeed, before);
}

// --- the assets in the game's data ---

TEST(BoxEffectAssets, EveryEffectHasNineNamesAColourAVoiceAndADuration) {
  for (const char* type : {"AccelEffect", "BoostEffect", "CameraEffect", "DeAccelEffect", "DeSpeedEffect",
                           "FatZombieEffect", "FuelEffect", "HugeZombieEffect", "JupiterEffect",
                           "LittleZombieEffect", "MoonEffect", "PedalsEffect", "ResEffect", "SpeedEffect",
                           "WeaponEffect", "WheelBuffEffect", "WheelDeEffect"}) {
    auto effect = BoxEffectData::Find(type);
    // ASSERT, because the lines below dereference the effect.
    ASSERT_NE(effect, nullptr) << type;
    const auto made = BoxEffectData::Make(type);
    // Bound to references so that typeid sees the effects' dynamic classes; on the pointers it
    // would compare just the pointer types.
    const BoxEffect& found = *effect;
    const BoxEffect& fresh = *made;
    EXPECT_EQ(typeid(found), typeid(fresh)) << type;
    for (int lang = 0; lang < kLanguageCount; ++lang) EXPECT_FALSE(effect->nameEffect[lang].empty()) << type;
    EXPECT_NE(effect->nameEffect[0], effect->nameEffect[4]) << type << ": Japanese is its own";
    EXPECT_GT(effect->color.a, 0.0f) << type;
    EXPECT_EQ(effect->clip, std::string("voice.") + type);
    EXPECT_GT(effect->action, 0) << type;
    // Compares pointers: a second lookup must return the same object, not an equal copy.
    EXPECT_EQ(BoxEffectData::Find(type), effect) << type << ": one asset for the program run";
  }
}

// Both lookups answer an unknown name with null rather than a default effect, so a caller has to
// check before using the result.
TEST(BoxEffectAssets, AnUnknownAssetOrClassMakesNoEffect) {
  EXPECT_EQ(BoxEffectData::Find("NoSuchEffect"), nullptr);
  EXPECT_EQ(BoxEffectData::Make("NoSuchEffect"), nullptr);
}

}  // namespace
