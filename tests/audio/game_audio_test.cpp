/*
 * Tests the free functions through which the game starts, updates and stops its one audio device,
 * and loads clip lengths without one. UpdateAudio takes no scene and finds the active one itself,
 * and calling it before the start or after the stop is harmless.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/GameAudio.h"
#include "support/LoopFixture.h"
#include "support/TempDir.h"

namespace {

class GameAudio : public LoopFixture {
 protected:
  void TearDown() override {
    // Stops the device even when a failed ASSERT left the test early, so it can't leak into the
    // next one.
    StopAudio();
    LoopFixture::TearDown();
  }
};

TEST_F(GameAudio, UpdateMirrorsTheActiveSceneUntilStopped) {
  UpdateAudio();  // before StartAudio: nothing to do, nothing breaks
  AudioOptions options;
  options.headless = true;
  StartAudio(options);
  ASSERT_NE(GameAudioDevice(), nullptr);
  EXPECT_TRUE(GameAudioDevice()->isOpen());
  AudioSource* engine = nullptr;
  Load("race", [&](Scene& s) {
    engine = &s.CreateObject("Car").AddComponent<AudioSource>();
    engine->clip = "engine";
    engine->loop = true;
    // Nothing here calls Play: the source starts by itself when the scene wakes, and one update
    // must pick that up.
    engine->playOnAwake = true;
  });
  UpdateAudio();
  EXPECT_EQ(GameAudioDevice()->mirroredSourceCount(), 1);
  EXPECT_EQ(GameAudioDevice()->MirrorOf(*engine).state, AudioDevice::Mirror::State::Playing);
  StopAudio();
  EXPECT_EQ(GameAudioDevice(), nullptr);
  UpdateAudio();
}

TEST_F(GameAudio, ClipLengthsWithoutADevice) {
  const TempDir dir("sundown-audio-lengths");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir.path() / "clips.json")
      << R"({"sampleRate":8000,"clips":[{"name":"lengthProbe","length":0.33337,"voices":[{"wave":"sine"}]}]})";
  LoadAudioClipLengths(dir.path() / "clips.json");
  // Whole samples: 0.33337 s at 8000 Hz is 2667 samples.
  EXPECT_FLOAT_EQ(AudioClipLength("lengthProbe"), 2667.0f / 8000.0f);
  // Without a path the game's own clip file is used.
  LoadAudioClipLengths();
  EXPECT_GT(AudioClipLength("zombieLaugh"), 0.5f);
  EXPECT_EQ(GameAudioDevice(), nullptr) << "no device was opened";
}

}  // namespace
