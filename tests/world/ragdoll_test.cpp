/*
 * Drives zombies through the rig's running world and checks what a kill or a car contact changes:
 * strength, lives, combo count, pitch, saved preferences and recorded events. Tests spawn zombies
 * after StartWorld, run a few frames, then either let physics produce the hit or call the zombie's
 * own handler directly. Much of the state under test is static in Ragdoll, CarController, Settings
 * or Weapon and so shared by the zombies, which is why tests write it just before the hit they
 * measure. Expected numbers are worked out from those inputs, so a changed constant in the game
 * shows up as a changed sum here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/Random.h"
#include "platform/physics/HingeJoint2D.h"
#include "world/WorldRig.h"

namespace {

class RagdollTest : public WorldRig {
 protected:
  // Kills a fresh zombie of the kind and removes it, so long runs of kills stay light.
  void KillOne(int kind) {
    Ragdoll* zombie = SpawnZombie(kind, {40.0f, 8.0f});
    // A fatal assertion leaves only this helper, not the test that called it; the kill counts
    // checked by the callers then come out short.
    ASSERT_NE(zombie, nullptr);
    RunFrames(1);
    zombie->ToggleRagdoll(true);
    // The Ragdoll sits on a child object, so the parent is destroyed to take the whole zombie out
    // of the scene.
    scene().Destroy(&zombie->transform().parent()->gameObject());
  }
  // Collects the values reported for one achievement, in the order the events were recorded.
  // Fields are matched by name, so their order inside an event does not matter.
  std::vector<int> ReportedValues(int id) const {
    std::vector<int> values;
    for (const auto& event : EventsOf("achievementReport")) {
      // Starts at -1 so that an event without an id field matches none of the achievements asked
      // for.
      int reported = -1;
      int value = 0;
      for (const auto& [name, field] : event.fields) {
        if (name == "id") reported = std::get<int>(field);
        if (name == "value") value = std::get<int>(field);
      }
      if (reported == id) values.push_back(value);
    }
    return values;
  }
  // A hazard's collider to hand to a zombie's trigger handler, far from the road.
  Collider& Tagged(const char* tag) {
    GameObject& object = scene().CreateObject(std::string(tag) + "Stub");
    object.tag = tag;
    object.transform().SetPosition({200.0f, 50.0f});
    object.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    return object.AddComponent<BoxCollider2D>();
  }
};

TEST_F(RagdollTest, TheCarKillsAZombieOnceButEveryContactCostsStrength) {
  StartWorld();
  car->deltaStrenght = 5.0f;  // defence 0: colTime 1 from the set-up, 0.5 after the first hit
  Ragdoll* zombie = SpawnZombie(1, {8.0f, 0.0f});
  ASSERT_NE(zombie, nullptr);
  carManager->GasDown();
  // The frame limit, ten seconds at 60 frames a second, ends the test with a failed assertion if
  // the car never arrives.
  for (int frame = 0; frame < 600 && !zombie->isRagdoll; ++frame) RunFrames(1);
  ASSERT_TRUE(zombie->isRagdoll);
  EXPECT_EQ(Ragdoll::raceKillCount, 1);
  EXPECT_FLOAT_EQ(Ragdoll::colTime, 0.5f);
  // The car may touch the trigger with more than one of its colliders in one step;
  // each contact is one combo step and costs 5 × 0.5.
  const int contacts = Ragdoll::countSucKill;
  // The number of contacts depends on the physics step, so it is read back and the expected
  // strength is built from it rather than fixed.
  ASSERT_GE(contacts, 1);
  EXPECT_FLOAT_EQ(CarController::strength, 100.0f - 2.5f * static_cast<float>(contacts));

  // A further contact reported for the ragdoll.
  zombie->OnTriggerEnter(CarCollider());
  // The zombie is already a ragdoll, so the kill count and the kill event stay at one, while the
  // combo count and the strength loss go on.
  EXPECT_EQ(Ragdoll::raceKillCount, 1);
  EXPECT_EQ(CountEvents("kill", "by", "car"), 1);
  EXPECT_EQ(Ragdoll::countSucKill, contacts + 1);
  EXPECT_FLOAT_EQ(CarController::strength, 100.0f - 2.5f * static_cast<float>(contacts + 1));
  EXPECT_TRUE(Ragdoll::isDirty);
  EXPECT_EQ(PlayerPrefs::GetInt("Achiev23"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalZombie"), Ragdoll::totalKillCount);
}

// A life goes when the strength after the hit, cut to a whole number, is exactly 70, 40 or 0. So
// 72 - 1.5 = 70.5 counts as 70, but 71 - 1.5 = 69.5 has jumped past it and costs nothing. Cutting
// goes towards zero: 0.5 - 1.2 = -0.7 still counts as 0, while 0.5 - 2 = -1.5 becomes -1 and does
// not.
TEST_F(RagdollTest, OnlyTheWholeStrengthRightAfterAHitAt70Or40Or0UsesALife) {
  struct Case {
    float before;
    float cost;
    bool usesLife;
  };
  const Case cases[] = {{72.0f, 1.5f, true},  {71.0f, 1.5f, false}, {71.2f, 1.5f, false}, {41.0f, 1.0f, true},
                        {45.0f, 4.0f, false}, {1.2f, 1.0f, true},   {0.5f, 1.2f, true},   {0.5f, 2.0f, false}};
  StartWorld();
  for (const Case& c : cases) {
    Ragdoll* zombie = SpawnZombie(2, {40.0f, 0.0f});
    RunFrames(1);
    Ragdoll::colTime = 0.5f;
    // Divides by the 0.5 factor set above so that the contact costs exactly c.cost: for 1.5 this
    // gives 3, and 3 × 0.5 = 1.5.
    car->deltaStrenght = c.cost / 0.5f;
    CarController::strength = c.before;
    const int lives = race->countLife;
    zombie->OnTriggerEnter(CarCollider());
    EXPECT_NEAR(CarController::strength, c.before - c.cost, 1e-5f);
    EXPECT_EQ(race->countLife, c.usesLife ? lives - 1 : lives) << c.before << " - " << c.cost;
    // Four of the cases take a life, so the count is refilled to keep the run from ending before
    // the table does.
    race->countLife = 3;
    scene().Destroy(&zombie->gameObject());
  }
}

// The first contact turns the set-up's colTime into the factor it charges: 1 becomes 0.5, a
// negative value becomes 0, and 0.6 and 0.2 stay as they are. With deltaStrenght 10 the strength
// ends at 95, 94, 98 and 100.
TEST_F(RagdollTest, TheFirstCarContactCostsTheNormalisedDefenceFactor) {
  struct Case {
    float fromSetUp;
    float factor;
  };
  for (const Case c : {Case{1.0f, 0.5f}, Case{0.6f, 0.6f}, Case{0.2f, 0.2f}, Case{-0.2f, 0.0f}}) {
    StartWorld();
    Ragdoll* zombie = SpawnZombie(3, {40.0f, 0.0f});
    RunFrames(1);
    // Written after the spawn and its first frame, so the value under test is the one the contact
    // finds.
    Ragdoll::colTime = c.fromSetUp;
    car->deltaStrenght = 10.0f;
    CarController::strength = 100.0f;
    zombie->OnTriggerEnter(CarCollider());
    EXPECT_FLOAT_EQ(CarController::strength, 100.0f - 10.0f * c.factor) << c.fromSetUp;
    EXPECT_FLOAT_EQ(Ragdoll::colTime, c.factor);
  }
}

TEST_F(RagdollTest, TheComboWindowRunsDownOncePerActiveZombieBody) {
  for (int active : {1, 2, 4}) {
    StartWorld();
    for (int i = 0; i < active; ++i) SpawnZombie(1, {30.0f + 6.0f * static_cast<float>(i), 0.0f});
    RunFrames(2);
    // Spawned zombies share these two statics, so both are cleared to make the next call the first
    // step of a new combo.
    Ragdoll::countSucKill = 0;
    Ragdoll::timeKill = 0.0f;
    scene().FindObjectsOfType<Ragdoll>().front()->KillSucEffect();
    const float steps = 25.0f;  // 0.5 s of physics steps
    RunFrames(30);
    EXPECT_NEAR(Ragdoll::timeKill, 2.0f - static_cast<float>(active) * steps * Time::FixedDeltaTime(), 1e-3f)
        << active << " active";
    EXPECT_EQ(Ragdoll::countSucKill, 1);
    // The full window in frames, 120 divided by the number of zombies, plus a margin of six.
    // Together with the 30 frames already run this is past the end, so the count must have dropped
    // back to zero.
    RunFrames(60 * 2 / active + 6);
    EXPECT_EQ(Ragdoll::countSucKill, 0) << active << " active";
  }
}

// KillSucEffect is called directly, without killing anyone, so the test sets the exact number and
// timing of combo steps.
TEST_F(RagdollTest, TheThirdQuickKillShowsTheComboNoticeUnlessTheVoiceIsBusy) {
  StartWorld();
  // The clip length decides how long the voice counts as busy, which is what holds back the notice
  // for the fourth kill.
  SetAudioClipLength("zombieLaugh", 1.5f);
  Ragdoll* zombies[4];
  for (int i = 0; i < 4; ++i) zombies[i] = SpawnZombie(1, {30.0f + 5.0f * static_cast<float>(i), 0.0f});
  RunFrames(1);
  auto comboNotices = [this] { return CountEvents("notice", "text", "Combo kill!"); };
  zombies[0]->KillSucEffect();
  zombies[1]->KillSucEffect();
  EXPECT_EQ(comboNotices(), 0);
  zombies[2]->KillSucEffect();
  EXPECT_EQ(comboNotices(), 1);
  EXPECT_EQ(voice->lastOneShot(), "zombieLaugh");
  zombies[3]->KillSucEffect();  // the laugh still plays
  EXPECT_EQ(comboNotices(), 1);
  // Once the laugh is over, a new run of three quick kills laughs again.
  RunFrames(100);
  // The 100 frames before this, about 1.67 s, outlast the 1.5 s laugh and also the combo window,
  // which four active zombies use up in about half a second. The count therefore starts again from
  // zero and reaches three on the last call.
  for (int i = 1; i < 4; ++i) zombies[i]->KillSucEffect();
  EXPECT_EQ(comboNotices(), 2);
}

// Four parts come loose whatever the random draw, which is why the same check runs over several
// seeds. A part without a parent transform counts as torn off.
TEST_F(RagdollTest, BlastsTearOffAllPartsButOneAndTheyFlyFree) {
  StartWorld();
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Random::Seed(seed);
    Ragdoll* zombie = SpawnZombie(1, {40.0f, 0.0f});
    RunFrames(2);
    zombie->ToggleRagdoll(true);
    zombie->TearOff(3);
    int detached = 0;
    for (const auto& part : zombie->parts) {
      const bool free = part->transform().parent() == nullptr;
      detached += free ? 1 : 0;
      // The hinge follows the part: it is switched off on a part that flies free and stays on
      // where the part still hangs on the body.
      EXPECT_EQ(part->GetComponent<HingeJoint2D>()->enabled(), !free);
    }
    EXPECT_EQ(detached, 4) << "seed " << seed;
    RunFrames(2);  // at least one physics step makes the enabled joints
    for (const auto& joint : zombie->joints) {
      const bool onDetachedPart = joint->transform().parent() == nullptr;
      // An enabled hinge is not yet a joint in the physics world. This second check, after the
      // step, shows that the joints of attached parts really exist and those of detached parts do
      // not.
      EXPECT_EQ(joint->IsMade(), !onDetachedPart);
    }
  }
}

// Runs the real path of a shot: the zombie appears inside the weapon's trigger, is killed at once
// and gets its push a step later. Kind 4 must receive 1000 more than kind 1.
TEST_F(RagdollTest, AGunShotPushesTheBossHarder) {
  struct Case {
    int kind;
    float impulse;
  };
  for (const Case c : {Case{1, 780.0f}, Case{4, 1780.0f}}) {
    StartWorld();
    // Car 0 carries the gun; other cars make the same Weapon component act differently.
    SnapScrolling::selectedCarID = 0;
    Weapon::patronCount = 3;
    GameObject& gun = scene().CreateObject("Gun");
    gun.layer = 8;
    gun.transform().SetPosition({60.0f, 10.0f});
    gun.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
    auto& area = gun.AddComponent<BoxCollider2D>();
    area.SetSize({6.0f, 6.0f});
    area.SetTrigger(true);
    gun.AddComponent<Weapon>();
    // High above the road, so only the shot pushes sideways.
    Ragdoll* zombie = SpawnZombie(c.kind, {60.0f, 8.0f});
    for (int frame = 0; frame < 30 && !zombie->isRagdoll; ++frame) RunFrames(1);
    ASSERT_TRUE(zombie->isRagdoll);
    EXPECT_EQ(Ragdoll::raceKillCount, 1);
    EXPECT_EQ(Ragdoll::countShoot, 0);  // the push follows in the body's next step
    RunFrames(1);
    EXPECT_EQ(Ragdoll::countShoot, 1);
    EXPECT_EQ(Weapon::patronCount, 2);
    float momentum = 0.0f;
    // The shot may be spread over the bodies in any way, but the sum of mass times sideways
    // velocity equals the whole impulse. The 5% tolerance allows 39 either way for 780 and 89 for
    // 1780.
    for (const auto& body : zombie->rbs) momentum += body->mass() * body->velocity().x;
    EXPECT_NEAR(momentum, c.impulse, c.impulse * 0.05f) << "kind " << c.kind;
    EXPECT_EQ(zombie->shotAccel, static_cast<int>(c.impulse));
  }
}

// The time limit is shared between zombies: the first one speaks the line, and the second must
// stay silent until five seconds have passed.
TEST_F(RagdollTest, TheHeadLineIsHeardAtMostOnceInFiveSecondsWhicheverZombieLosesItsHead) {
  StartWorld();
  // A fixed seed makes the coin tosses the same on each run.
  Random::Seed(7);
  SetAudioClipLength("zombieHeadLine", 0.5f);  // the voice is free again long before the limit ends
  Ragdoll* first = SpawnZombie(1, {30.0f, 0.0f});
  Ragdoll* second = SpawnZombie(2, {40.0f, 0.0f});
  RunFrames(1);
  auto headNotices = [this] { return CountEvents("notice", "text", "So smashed!"); };
  // Each attempt is a coin toss; forty tosses all losing would be a broken draw.
  auto attempts = [&](Ragdoll* zombie) {
    const int before = headNotices();
    for (int i = 0; i < 40 && headNotices() == before; ++i) zombie->KillHeadEffect();
  };
  attempts(first);
  ASSERT_EQ(headNotices(), 1);
  EXPECT_EQ(voice->lastOneShot(), "zombieHeadLine");
  for (float wait : {1.0f, 3.8f}) {  // 1 s and 4.8 s after the line
    RunSeconds(wait);
    // Rules out the other reason for silence, so the check below can only fail or pass on the time
    // limit.
    ASSERT_FALSE(voice->isPlaying());
    attempts(second);
    EXPECT_EQ(headNotices(), 1) << "blocked by the limit, not by a busy voice";
  }
  // Brings the wait to 5.2 s, just past the limit.
  RunSeconds(0.4f);
  attempts(second);
  EXPECT_EQ(headNotices(), 2);
  // Counts over the whole test, so the blocked attempts made no sound either.
  EXPECT_EQ(voice->oneShotCount(), 2);
}

TEST_F(RagdollTest, The25th50thAnd75thKillOfARunEarnAchievement17) {
  StartWorld();
  Ragdoll::totalKillCount = 300;  // the reported number is the run's, not the program's
  std::vector<int> reportedAtKill;
  // Goes one kill past the last threshold to show that kill 76 reports nothing; the kinds 1 to 3
  // take turns and the boss stays out.
  for (int kill = 1; kill <= 76; ++kill) {
    const int before = Reports(17);
    KillOne(1 + kill % 3);
    // Notes the kill during which the report count changed, so a report that comes a kill early or
    // late is caught and not just a wrong total.
    if (Reports(17) != before) reportedAtKill.push_back(kill);
  }
  EXPECT_EQ(Ragdoll::raceKillCount, 76);
  EXPECT_EQ(reportedAtKill, (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(ReportedValues(17), (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(PlayerPrefs::GetInt("Achiev17"), 75);
}

// Each map has its own number of bosses. The report comes when that number is reached and again
// for the boss after it, which is why the loop runs one boss further.
TEST_F(RagdollTest, KillingEveryBossOfTheMapInOneRunEarnsTheBossAchievementAtEachFurtherBoss) {
  struct Case {
    int map;
    int bosses;
  };
  for (const Case c : {Case{4, 8}, Case{2, 14}, Case{0, 12}}) {
    StartWorld();
    race->curMap = c.map;
    std::vector<int> reportedAtBoss;
    for (int boss = 1; boss <= c.bosses + 1; ++boss) {
      const int before = Reports(15);
      KillOne(1 + boss % 3);  // ordinary zombies never count towards it
      // On the last round the boss count is already complete, so this also proves that an ordinary
      // kill does not repeat the report.
      EXPECT_EQ(Reports(15), before) << "map " << c.map << ", ordinary kill after boss " << boss - 1;
      KillOne(4);
      if (Reports(15) != before) reportedAtBoss.push_back(boss);
    }
    EXPECT_EQ(Ragdoll::countBoss, c.bosses + 1);
    EXPECT_EQ(reportedAtBoss, (std::vector<int>{c.bosses, c.bosses + 1})) << "map " << c.map;
    EXPECT_EQ(PlayerPrefs::GetInt("Achiev15"), 1);
    // Clears the saved achievement so the next map has to earn it again.
    PlayerPrefs::DeleteAll();
  }
  for (int value : ReportedValues(15)) EXPECT_EQ(value, 1);
}

// Three hits at 0.5 and one at -0.2 must add up to 3 × 0.5 - 0.2 = 1.3 on the pitch of the zombie
// that was hit. The table also fixes a difference with sound off: a car hit still shifts the pitch
// without playing, while a barrel does neither.
TEST_F(RagdollTest, EveryHitAddsTheCurrentVoiceChangeToThatZombiesPitch) {
  enum class Hit { Car, Saw, Gun, Bomb, Barrel };
  struct Case {
    Hit hit;
    bool noSound;
    bool changesPitch;
    bool plays;
  };
  const Case cases[] = {
      {Hit::Car, false, true, true},     {Hit::Car, true, true, false},  {Hit::Saw, false, true, true},
      {Hit::Gun, false, true, true},     {Hit::Bomb, false, true, true}, {Hit::Barrel, false, true, true},
      {Hit::Barrel, true, false, false},
  };
  for (const Case& c : cases) {
    const int label = static_cast<int>(c.hit);
    StartWorld();
    // Keeps the loss over four car contacts below half a point, so strength plays no part in the
    // result.
    car->deltaStrenght = 0.1f;
    Collider& saw = Tagged("Saw");
    Collider& barrel = Tagged("Barrel");
    Ragdoll* zombie = SpawnZombie(1, {40.0f, 8.0f});
    Ragdoll* bystander = SpawnZombie(2, {50.0f, 8.0f});
    RunFrames(1);
    Settings::noSound = c.noSound;
    auto hit = [&] {
      switch (c.hit) {
        case Hit::Car: zombie->OnTriggerEnter(CarCollider()); break;
        case Hit::Saw: zombie->OnTriggerEnter(saw); break;
        case Hit::Barrel: zombie->OnTriggerEnter(barrel); break;
        case Hit::Gun:
        case Hit::Bomb:
          // As the weapons do: the kill at once, the rest in the body's next step.
          zombie->ToggleRagdoll(true);
          (c.hit == Hit::Gun ? zombie->isShot : zombie->isBoom) = true;
          // Waits until the zombie itself clears both flags, which it does once it has handled the
          // hit; setting the flag again sooner would merge two hits into one.
          EXPECT_TRUE(RunUntil(1.0f, [&] { return !zombie->isShot && !zombie->isBoom; }));
          break;
      }
    };
    // Pitch and play count are compared with what the zombie had before the hits, not with fixed
    // values.
    const float pitch = zombie->audioSource->pitch;
    const float bystanderPitch = bystander->audioSource->pitch;
    const int plays = zombie->audioSource->playCount();
    Ragdoll::changeVoice = 0.5f;  // the little-zombie effect
    for (int i = 0; i < 3; ++i) hit();
    Ragdoll::changeVoice = -0.2f;  // then the giant one
    hit();
    EXPECT_NEAR(zombie->audioSource->pitch, c.changesPitch ? pitch + 1.3f : pitch, 1e-5f)
        << "hit " << label << ", sound off " << c.noSound;
    EXPECT_EQ(zombie->audioSource->playCount(), c.plays ? plays + 4 : plays) << "hit " << label;
    // changeVoice is shared but pitch belongs to each zombie, so one that was not hit must keep
    // its own.
    EXPECT_FLOAT_EQ(bystander->audioSource->pitch, bystanderPitch) << "hit " << label;
    // Both settings are static and would carry over into the next case and later tests.
    Settings::noSound = false;
    Ragdoll::changeVoice = 0.0f;
  }
}

}  // namespace
