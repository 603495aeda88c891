/*
 * Steps a ParticleField or a TweenClock by hand over a small scene and checks what it holds after
 * a known stretch of time, so no test waits on a real clock. The fixture loads one short art
 * description, and its numbers (a one second life, a 0.2 second clip, a 0.4 second pulse) are what
 * the step counts below are worked out from. A test changes a component, calls Advance with the
 * scene and the art, then reads particles or a pose. What a Play does shows up at the next
 * Advance, not before.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ParticleField.h"
#include "platform/render/TweenClock.h"

namespace {

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() : scene_("Effects", 0) {
    std::string error;
    // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(art_.AddFromJson(R"({
      "tweens": {"ShowWin": {"seconds": 0.2, "scale": [0.5, 1], "alpha": [0, 1]},
                 "Blink": {"seconds": 0.4, "alpha": [1, 0], "pulse": true, "cycles": 2}},
      "particles": {"Dust": {"lifetime": 1.0, "speed": 1.0, "gravity": 0}}})",
                                 &error))
        << error;
  }
  ParticleSystem& AddEmitter(float rate) {
    GameObject& object = scene_.CreateObject("CarDust");
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.rateOverTime = rate;
    return system;
  }

  ArtLibrary art_;
  Scene scene_;
};

TEST_F(EffectsTest, AnEmitterEmitsAtItsRateOnlyWhilePlayingAndEmitting) {
  ParticleSystem& system = AddEmitter(30.0f);
  ParticleField field;
  for (int i = 0; i < 30; ++i) field.Advance(scene_, 1.0f / 60.0f, art_);
  EXPECT_TRUE(field.particles().empty());  // not playing
  system.Play();
  for (int i = 0; i < 30; ++i) field.Advance(scene_, 1.0f / 60.0f, art_);
  // 30 steps of 1/60 s make half a second, and at 30 a second that is 15 particles. None has
  // reached its one second life yet, so the count is also the number emitted.
  EXPECT_NEAR(static_cast<double>(field.particles().size()), 15.0, 1.0);
  const std::size_t emitted = field.particles().size();
  system.emissionEnabled = false;
  // Six steps are 0.1 s: the oldest particle is now about 0.6 s old, still short of its life.
  for (int i = 0; i < 6; ++i) field.Advance(scene_, 1.0f / 60.0f, art_);
  EXPECT_EQ(field.particles().size(), emitted);  // none new, and the young ones live on
  // 90 steps are 1.5 s, longer than a whole life, so even the youngest is gone.
  for (int i = 0; i < 90; ++i) field.Advance(scene_, 1.0f / 60.0f, art_);
  EXPECT_TRUE(field.particles().empty());  // and die at the end of their lives
}

TEST_F(EffectsTest, EachPlayOfABurstEmitterThrowsItsBurst) {
  ParticleSystem& system = AddEmitter(0.0f);
  system.burstCount = 8;
  ParticleField field;
  // The field looks at the emitter once before it plays, so both plays fall between two looks.
  field.Advance(scene_, 0.0f, art_);
  system.Play();
  system.Play();
  // Both plays must count, not just the latest: 2 x 8 = 16. The rate is 0, so nothing else adds to
  // it.
  field.Advance(scene_, 0.01f, art_);
  EXPECT_EQ(field.particles().size(), 16u);
}

TEST_F(EffectsTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem& system = AddEmitter(50.0f);
  system.Play();
  // Three fields watch one emitter in equal steps, which leaves the seed as their one difference.
  ParticleField a(7);
  ParticleField b(7);
  ParticleField c(8);
  for (int i = 0; i < 20; ++i) {
    a.Advance(scene_, 1.0f / 60.0f, art_);
    b.Advance(scene_, 1.0f / 60.0f, art_);
    c.Advance(scene_, 1.0f / 60.0f, art_);
  }
  // Without this the loop below would pass on two empty fields, and front() needs an element.
  ASSERT_FALSE(a.particles().empty());
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (std::size_t i = 0; i < a.particles().size(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
  EXPECT_NE(a.particles().front().position, c.particles().front().position);
}

TEST_F(EffectsTest, AClipTweensFromItsStartToItsEndAndRestartsWhenPlayedAgain) {
  GameObject& window = scene_.CreateObject("Window");
  Animation& animation = window.AddComponent<Animation>();
  TweenClock clock;
  // The clock must see the window before the clip is played; a clip already playing at the first
  // look shows its end.
  clock.Advance(scene_, 0.0f, art_);
  animation.Play("ShowWin");
  clock.Advance(scene_, 0.0f, art_);
  EXPECT_FLOAT_EQ(clock.PoseOf(window, art_).alpha, 0.0f);
  EXPECT_FLOAT_EQ(clock.PoseOf(window, art_).scale.x, 0.5f);
  clock.Advance(scene_, 0.1f, art_);
  const float halfway = clock.PoseOf(window, art_).alpha;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 1.0f);
  clock.Advance(scene_, 0.2f, art_);
  EXPECT_FLOAT_EQ(clock.PoseOf(window, art_).alpha, 1.0f);
  animation.Play("ShowWin");
  clock.Advance(scene_, 0.0f, art_);
  EXPECT_FLOAT_EQ(clock.PoseOf(window, art_).alpha, 0.0f);
}

TEST_F(EffectsTest, APulseGoesThereAndBackForItsCyclesThenRests) {
  GameObject& light = scene_.CreateObject("Light");
  Animation& animation = light.AddComponent<Animation>();
  TweenClock clock;
  clock.Advance(scene_, 0.0f, art_);
  animation.Play("Blink");
  clock.Advance(scene_, 0.0f, art_);
  // Time adds up over the rows: 0.2, 0.4, 0.6, 1.0 and 1.2 s. One cycle takes 0.4 s, 1 to 0 and
  // back, so alpha is 0 at 0.2 and 0.6 and 1 at 0.4. Two cycles end at 0.8 s, and the last rows
  // see it at rest.
  const struct {
    float step;
    float alpha;
  } cases[] = {{0.2f, 0.0f}, {0.2f, 1.0f}, {0.2f, 0.0f}, {0.4f, 1.0f}, {0.2f, 1.0f}};
  for (const auto& c : cases) {
    clock.Advance(scene_, c.step, art_);
    EXPECT_NEAR(clock.PoseOf(light, art_).alpha, c.alpha, 1e-4f);
  }
}

TEST_F(EffectsTest, AClipAlreadyPlayingAtTheFirstLookShowsItsEnd) {
  GameObject& window = scene_.CreateObject("Window");
  window.AddComponent<Animation>().Play("ShowWin");
  TweenClock clock;
  clock.Advance(scene_, 0.0f, art_);
  EXPECT_FLOAT_EQ(clock.PoseOf(window, art_).alpha, 1.0f);
}

}  // namespace
