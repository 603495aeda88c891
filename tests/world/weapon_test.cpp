/*
 * Tests the car's weapons and the saw by placing them in the world and spawning zombies within
 * reach, then reading ammunition, objects in the scene, saved counters and kill events. The
 * selected car decides what a Weapon does, so tests set selectedCarID and patronCount before
 * building one. Time is given in frames at 60 a second or in seconds, and the waits are chosen to
 * fall just before or after a limit.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/Projectile.h"
#include "world/Rocket.h"
#include "world/RocketGun.h"
#include "world/Saw.h"
#include "world/WorldRig.h"

namespace {

class WeaponTest : public WorldRig {
 protected:
  // A weapon area high above the road with its muzzle and the ammunition label.
  Weapon& MakeWeapon(Vec2 at) {
    GameObject& label = scene().CreateObject("PatronCount");
    label.AddComponent<Text>();
    GameObject& area = scene().CreateObject("Weapon");
    area.layer = 8;
    area.transform().SetPosition(at);
    area.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    auto& trigger = area.AddComponent<BoxCollider2D>();
    trigger.SetSize({8.0f, 6.0f});
    trigger.SetTrigger(true);
    // One child serves as muzzle, launch point, sound and flame, so gunShot and startPoint below
    // refer to the same object.
    GameObject& shot = scene().CreateObject("GunShot", &area);
    shot.AddComponent<AudioSource>();
    shot.AddComponent<ParticleSystem>();
    Weapon& weapon = area.AddComponent<Weapon>();
    weapon.gunShot = &shot;
    weapon.startPoint = &shot;
    weapon.projectile = "Bomb";
    weapon.patronCountText = label.GetComponent<Text>();
    return weapon;
  }
  // Counts objects of the active scene by exact name, which is how tests tell a bomb in flight
  // from its explosion.
  int Count(const char* name) const {
    int count = 0;
    for (GameObject* object : FrameLoop::Get().ActiveScene().Objects()) count += object->name == name ? 1 : 0;
    return count;
  }
};

// The second zombie comes six frames, a tenth of a second, after the first. Each costs a unit, 5 -
// 2 = 3, but they share a single bomb.
TEST_F(WeaponTest, TwoZombiesATenthApartLaunchOneBombAndSpendTwoUnits) {
  StartWorld();
  SnapScrolling::selectedCarID = 7;
  Weapon::patronCount = 5;
  MakeWeapon({60.0f, 20.0f});
  Ragdoll* first = SpawnZombie(1, {58.0f, 18.0f});
  RunFrames(6);
  SpawnZombie(2, {62.0f, 18.0f});
  RunFrames(6);
  EXPECT_EQ(Weapon::patronCount, 3);
  // The bomb may already have gone off by now, so flying and exploded ones are added together.
  EXPECT_EQ(Count("Bomb") + Count("BombExplosion"), 1);
  // This counter follows the units spent, not the bombs launched.
  EXPECT_EQ(PlayerPrefs::GetInt("BombCount"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Achiev19"), 2);
  EXPECT_EQ(Reports(19), 2);
  // The bomb flies to the first zombie and blows it apart.
  for (int frame = 0; frame < 120 && !first->isRagdoll; ++frame) RunFrames(1);
  EXPECT_TRUE(first->isRagdoll);
  EXPECT_EQ(Count("Bomb"), 0);
  EXPECT_EQ(Count("BombExplosion"), 1);
  EXPECT_EQ(CountEvents("kill", "by", "bomb"), 1);
}

// The first shot takes the last unit, so the second zombie enters the same area and must survive
// with the count at 0, not below it.
TEST_F(WeaponTest, WithOneUnitLeftTheGunShootsTheFirstZombieAndIgnoresTheSecond) {
  StartWorld();
  SnapScrolling::selectedCarID = 0;
  Weapon::patronCount = 1;
  MakeWeapon({60.0f, 20.0f});
  Ragdoll* first = SpawnZombie(1, {58.0f, 18.0f});
  RunFrames(6);
  Ragdoll* second = SpawnZombie(3, {62.0f, 18.0f});
  RunFrames(6);
  EXPECT_TRUE(first->isRagdoll);
  EXPECT_FALSE(second->isRagdoll);
  EXPECT_EQ(Weapon::patronCount, 0);
  EXPECT_EQ(scene().Find("PatronCount")->GetComponent<Text>()->text, "0");
  EXPECT_EQ(PlayerPrefs::GetInt("Achiev6"), 1);
}

// Each zombie restarts the burning time, so zombies a second apart keep one flame alive for the
// whole three seconds.
TEST_F(WeaponTest, TheFlameBurnsUntilOneAndAHalfSecondsAfterTheLastZombie) {
  StartWorld();
  SnapScrolling::selectedCarID = 4;
  Weapon::patronCount = 5;
  Weapon& weapon = MakeWeapon({60.0f, 20.0f});
  auto* flame = weapon.gunShot->GetComponent<ParticleSystem>();
  for (int i = 0; i < 3; ++i) {
    SpawnZombie(1, {57.0f + 3.0f * static_cast<float>(i), 18.0f});
    RunSeconds(1.0f);
    EXPECT_TRUE(flame->isPlaying()) << i;
  }
  // This makes 1.4 s since the last zombie, and the next wait makes 1.6 s, one on each side of the
  // limit.
  RunSeconds(0.4f);
  EXPECT_TRUE(flame->isPlaying());
  RunSeconds(0.2f);
  EXPECT_FALSE(flame->isPlaying());
  EXPECT_EQ(PlayerPrefs::GetInt("FlameCount"), 3);
  EXPECT_EQ(Weapon::patronCount, 2);
  EXPECT_EQ(CountEvents("kill", "by", "flame"), 3);
  EXPECT_EQ(Ragdoll::countSucKill, 0);  // the flame makes no combo step
}

TEST_F(WeaponTest, TheRocketLauncherReloadsForThreeSeconds) {
  StartWorld();
  GameObject& indicator = scene().CreateObject("RocketReload");
  Image& fill = indicator.AddComponent<Image>();
  GameObject& launcher = scene().CreateObject("RocketGun", &car->gameObject());
  RocketGun& gun = launcher.AddComponent<RocketGun>();
  gun.rocket = "Rocket";
  gun.recRocket = &fill;
  RunFrames(1);
  gun.StartRocket();
  EXPECT_EQ(Count("Rocket"), 1);
  EXPECT_FLOAT_EQ(gun.recTime, 3.0f);
  RunSeconds(1.5f);
  // Half of the three seconds is gone, so the indicator stands at 1.5 / 3 = 0.5.
  EXPECT_NEAR(fill.fillAmount, 0.5f, 0.01f);
  RunSeconds(0.5f);
  // Two seconds after the first shot the launcher is still loading, so this call must launch
  // nothing.
  gun.StartRocket();
  EXPECT_EQ(Count("Rocket"), 1);
  // Three seconds of frame times, summed in floats, may leave a hair of reload.
  RunSeconds(1.0f);
  RunFrames(1);
  EXPECT_LE(fill.fillAmount, 0.0f);
  gun.StartRocket();
  EXPECT_EQ(Count("Rocket"), 2);
}

// The rocket starts ten units short of the zombie and has one second to reach it; afterwards the
// explosion has taken its place.
TEST_F(WeaponTest, ARocketFliesAlongTheCarsHeadingAndBlowsAZombieApart) {
  StartWorld();
  Ragdoll* zombie = SpawnZombie(4, {20.0f, 0.0f});
  RunFrames(2);
  GameObject* rocket = Spawn("Rocket", {10.0f, 1.2f});
  RunFrames(60);
  EXPECT_TRUE(zombie->isRagdoll);
  EXPECT_EQ(CountEvents("kill", "by", "rocket"), 1);
  EXPECT_EQ(Count("RocketExplosion"), 1);
  EXPECT_EQ(Count("Rocket"), 0);
  // Rockets, on layer 14, must pass through weapon areas, on layer 8.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(14, 8));
  (void)rocket;
}

TEST_F(WeaponTest, ASawRevsUpForAZombieUnlessTheMusicIsOff) {
  for (bool musicOff : {false, true}) {
    // Set before the world starts, so the saw is created under the setting being tested.
    Settings::noMusic = musicOff;
    StartWorld();
    GameObject* saw = Spawn("Saw", {30.0f, 0.6f});
    RunFrames(1);
    Saw& hazard = *saw->GetComponent<Saw>();
    SpawnZombie(1, {30.5f, 0.0f});
    RunFrames(30);
    if (musicOff) {
      EXPECT_FLOAT_EQ(hazard.sound->volume, 0.0f);
      EXPECT_FLOAT_EQ(hazard.sound->pitch, 1.0f);
    } else {
      // After half a second the saw may still be revving up or already be slowing down; either
      // shows that it reacted.
      EXPECT_TRUE(hazard.startSaw || hazard.stopSaw);
      EXPECT_GT(hazard.sound->pitch, 1.0f);
      EXPECT_GT(hazard.sound->volume, 0.1f);
    }
    EXPECT_EQ(CountEvents("kill", "by", "saw"), 1);
    // Clears the kill from this pass, so the count of one holds for the second pass too.
    events.clear();
    Settings::noMusic = false;
  }
}

}  // namespace
