/*
 * Checks the mixer's gains and its queue of sound events without an audio device. The fixture
 * configures a mixer of its own with known levels and fade times, and Run moves it forward in
 * fixed frames, so a fade can be checked halfway and at its end. Events asked for are collected
 * until TakePending hands them over, and PlayedCount keeps a tally by name. The last test loads
 * mix files from disk, the game's own and a faulty one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/AudioMixer.h"
#include "platform/data/DataPaths.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// Decibels to a linear factor: -20 dB is 0.1 and -6 dB about 0.501.
float Db(float db) { return std::pow(10.0f, db / 20.0f); }

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioMixer::Settings settings;
    // In group order: effects, engine, voice, music. The values differ so that a mix-up of groups
    // changes a result.
    settings.levelDb = {-3.0f, -9.0f, -2.0f, -8.0f};
    settings.holdSeconds = 0.1f;
    settings.duckDb = -10.0f;
    settings.duckSeconds = 0.2f;
    settings.engineFadeSeconds = 0.5f;
    settings.events["landing"] = {"thud", 1.0f, 2.0f, 10.0f, 0.0f, false};
    settings.events["countUp"] = {"coin", 0.5f, 0.0f, 0.0f, 0.1f, false};
    settings.events["button"] = {"click", 1.0f, 0.0f, 0.0f, 0.0f, true};
    mixer.Configure(settings);
  }
  // Runs the mixer for that long in frames of 1/60 s.
  void Run(float seconds, bool paused = false) {
    // Rounds because a float product can land just under a whole number and truncation would then
    // lose a frame: 0.05 s is 3 frames.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60.0f)); ++frame) mixer.Update(1.0f / 60.0f, paused);
  }

  // A separate instance, so these tests leave the shared one alone.
  AudioMixer mixer;
};

TEST_F(AudioMixerTest, AGroupsGainIsItsLevelTimesVolumeMuteAndFader) {
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Effects), Db(-3.0f));
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Music), Db(-8.0f));
  mixer.SetVolume(AudioGroup::Music, 0.8f);
  // The player's volume scales the level and doesn't replace it: 0.8 * 0.398 is about 0.318.
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Music), 0.8f * Db(-8.0f));
  mixer.SetMuted(AudioGroup::Voice, true);
  EXPECT_EQ(mixer.Gain(AudioGroup::Voice), 0.0f);
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Engine), Db(-9.0f)) << "muting one group leaves the others";
  mixer.SetVolume(AudioGroup::Effects, 3.0f);
  EXPECT_EQ(mixer.Volume(AudioGroup::Effects), 1.0f) << "volumes stay in 0..1";
}

TEST_F(AudioMixerTest, AFadeRunsOnRealTimeEvenWhilePausedAndASceneStartEndsIt) {
  mixer.Fade(AudioGroup::Music, 0.0f, 1.0f);
  // Half of a one-second fade from 1 to 0. The tolerance of 0.02 allows for one frame's step, 1/60
  // or about 0.017.
  Run(0.5f, true);
  EXPECT_NEAR(mixer.Fader(AudioGroup::Music), 0.5f, 0.02f);
  // 1.1 s in total, past the end of the fade, so the fader must rest on exactly 0.
  Run(0.6f, true);
  EXPECT_EQ(mixer.Fader(AudioGroup::Music), 0.0f);
  EXPECT_EQ(mixer.Fader(AudioGroup::Effects), 1.0f) << "only the faded group moved";
  mixer.FadeOutEngine();
  mixer.DuckMusic(true);
  // Half of the engine's fade time of 0.5 s, and longer than the 0.2 s the duck takes, so both are
  // under way when the scene starts.
  Run(0.25f);
  EXPECT_GT(mixer.Fader(AudioGroup::Engine), 0.0f) << "the engine fades, it is not cut";
  EXPECT_LT(mixer.Fader(AudioGroup::Engine), 1.0f);
  mixer.SceneStarted();
  for (int g = 0; g < kAudioGroupCount; ++g) EXPECT_EQ(mixer.Fader(static_cast<AudioGroup>(g)), 1.0f);
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Music), Db(-8.0f)) << "the duck ends with the scene";
}

TEST_F(AudioMixerTest, APauseHoldsTheWorldAndDucksTheMusicThenGivesThemBack) {
  struct Case {
    const char* what;
    bool paused;
    bool focusLost;
  };
  // A paused game and a lost focus are separate inputs with the same effect.
  for (const Case& c : {Case{"game paused", true, false}, Case{"focus lost", false, true}}) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left in the faders.
    mixer.Reset();
    mixer.SetFocusLost(c.focusLost);
    // Half of the hold time of 0.1 s: held already, but still audible.
    Run(0.05f, c.paused);
    EXPECT_TRUE(mixer.isHeld());
    EXPECT_GT(mixer.Gain(AudioGroup::Engine), 0.0f) << "the hold fades, it does not cut";
    EXPECT_FALSE(mixer.isWorldSilent());
    // 0.35 s in all, enough for the hold and for the 0.2 s duck.
    Run(0.3f, c.paused);
    EXPECT_TRUE(mixer.isWorldSilent());
    for (AudioGroup g : {AudioGroup::Effects, AudioGroup::Engine, AudioGroup::Voice}) EXPECT_EQ(mixer.Gain(g), 0.0f);
    // -8 - 10 = -18 dB, a factor of about 0.126.
    EXPECT_NEAR(mixer.Gain(AudioGroup::Music), Db(-8.0f) * Db(-10.0f), 1e-4f) << "the music ducks, it goes on";
    EXPECT_FLOAT_EQ(mixer.InterfaceGain(), Db(-3.0f)) << "a click on Resume is heard";
    mixer.SetFocusLost(false);
    // Long enough for both fades to run back, so the levels must return in full.
    Run(0.4f, false);
    EXPECT_FALSE(mixer.isHeld());
    EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Engine), Db(-9.0f));
    EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Music), Db(-8.0f));
  }
}

TEST_F(AudioMixerTest, ImpactsPlayLouderTheHarderTheyHitAndNotAtAllBelowTheirLeastSpeed) {
  struct Case {
    float speed;
    float volume;  // negative: nothing plays
  };
  // The volume rises in a straight line from 0.25 at the least speed, 2, to 1 at the full speed,
  // 10. A speed of 6 is halfway: 0.25 + 0.75 * 0.5 = 0.625. Above 10 it stays at 1.
  const Case cases[] = {{1.9f, -1.0f}, {2.0f, 0.25f}, {6.0f, 0.625f}, {10.0f, 1.0f}, {30.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    mixer.PlayImpact("landing", c.speed, Vec2{4.0f, 1.0f});
    // Taking the events empties the queue, so the next case sees its own impact alone.
    const auto pending = mixer.TakePending();
    if (c.volume < 0.0f) {
      EXPECT_TRUE(pending.empty());
      continue;
    }
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].clip, "thud");
    EXPECT_NEAR(pending[0].volume, c.volume, 1e-5f);
    ASSERT_TRUE(pending[0].position.has_value());
    EXPECT_EQ(pending[0].position->x, 4.0f);
  }
  // The impact below the least speed is not counted: four of the five played.
  EXPECT_EQ(mixer.PlayedCount("landing"), 4);
}

TEST_F(AudioMixerTest, ARepeatingEventPlaysOncePerItsIntervalAndUnknownEventsWarnOnce) {
  for (int frame = 0; frame < 60; ++frame) {
    // Asked for in all 60 frames; the interval of 0.1 s lets one through every 6 frames.
    mixer.PlayRepeating("countUp");
    mixer.Update(1.0f / 60.0f, false);
  }
  EXPECT_EQ(mixer.PlayedCount("countUp"), 10) << "one tick every 0.1 s over a second";
  mixer.PlayEvent("button");
  const auto pending = mixer.TakePending();
  ASSERT_FALSE(pending.empty());
  // Read from the back because ticks of countUp may still be queued ahead of it.
  EXPECT_TRUE(pending.back().interface);

  LogLines log;
  mixer.PlayEvent("fanfare");
  mixer.PlayEvent("fanfare");
  EXPECT_EQ(log.At(Log::Level::Warning).size(), 1u);
  EXPECT_TRUE(mixer.TakePending().empty());
}

TEST(AudioMixerData, TheGamesMixLoadsAndBadDataFallsBackToFlatLevels) {
  AudioMixer mixer;
  mixer.Load(DataDirectory() / "audio" / "mix.json");
  const AudioMixer::Settings& loaded = mixer.settings();
  for (const char* event : {"petrol", "landing", "crash", "button", "countUp"}) EXPECT_TRUE(loaded.events.contains(event)) << event;
  EXPECT_LT(loaded.ceilingDb, 0.0f);
  EXPECT_LT(mixer.Gain(AudioGroup::Engine), mixer.Gain(AudioGroup::Effects)) << "the engine sits under the effects";

  TempDir dir;
  // Mixes good entries with bad ones, to show that a fault costs its own entry and leaves the rest
  // of the file usable.
  std::ofstream(dir.path() / "mix.json") << R"({"groups": {"effects": -6, "drums": 3, "music": "loud"},
      "events": {"petrol": {"volumeDb": -3}, "crash": {"clip": "crash", "minSpeed": 4}}})";
  LogLines log;
  mixer.Load(dir.path() / "mix.json");
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Effects), Db(-6.0f));
  // A level that isn't a number falls back to 0 dB, a gain of 1.
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Music), 1.0f);
  EXPECT_FALSE(mixer.settings().events.contains("petrol")) << "an event without a clip is left out";
  EXPECT_EQ(mixer.settings().events.at("crash").minSpeed, 4.0f);
  EXPECT_EQ(log.At(Log::Level::Warning).size(), 3u) << "drums, the music's level and the petrol event";

  mixer.Load(dir.path() / "missing.json");
  // The -6 dB of the file before must not survive a failed load.
  EXPECT_FLOAT_EQ(mixer.Gain(AudioGroup::Effects), 1.0f);
}

}  // namespace
