/*
 * Runs AudioDevice on a silent backend and checks what it reports about the sources of a scene.
 * The fixture plays a scene with one looping source; a test changes that source, the shared
 * AudioMixer or the time scale, steps frames, and reads the result through MirrorOf. In a step the
 * scene runs before the device updates, so the device sees the state the frame left behind. The
 * last two tests open a device without a scene, to compare a missing sound card with a headless
 * start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/ClipDataReader.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"

namespace {

using State = AudioDevice::Mirror::State;

// A bank of three tiny clips: a loop, a one-shot and a music loop.
std::shared_ptr<ClipBank> SmallBank() {
  // Short clips keep rendering cheap. The blip has its own level of -3 dB and the tune is of kind
  // music, so the tests can tell clip levels and volume groups apart in a gain.
  auto bank = std::make_shared<ClipBank>();
  bank->Load(ClipDataReader::Parse(R"({"clips":[
      {"name":"hum","loop":true,"length":0.5,"voices":[{"wave":"saw","freq":100}]},
      {"name":"blip","levelDb":-3,"length":0.4,"voices":[{"wave":"sine","freq":800}]},
      {"name":"tune","kind":"music","loop":true,"length":0.5,"voices":[{"wave":"triangle","freq":330}]}]})"));
  bank->RenderAll();
  return bank;
}

// The device on the null backend, mirroring a scene the frame loop runs.
class AudioDeviceMirroring : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    // Every group at 0 dB, whatever mix an earlier session in this process loaded.
    AudioMixer::Instance().Configure({});
    AudioOptions options;
    options.headless = true;
    // The two volumes differ so that a gain shows which one was applied.
    options.soundVolume = 0.5f;
    options.musicVolume = 0.25f;
    ASSERT_TRUE(device.Open(options, SmallBank()));
    Load("sounds", [this](Scene& s) {
      // Both pointers refer to things the loaded scene created, so a test that loads another scene
      // must not use them afterwards.
      object = &s.CreateObject("Speaker");
      source = &object->AddComponent<AudioSource>();
      source->clip = "hum";
      source->loop = true;
    });
  }
  void TearDown() override {
    // Reverse order of SetUp: the device was opened last and is closed first.
    device.Close();
    LoopFixture::TearDown();
  }
  void Frame() {
    // The scene goes first; the other way round the device would mirror the state of the frame
    // before.
    RunFrames(1);
    device.Update(scene());
  }

  AudioDevice device;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioDeviceMirroring, FollowsPlayPauseUnpauseAndStop) {
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Stopped) << "never played";
  // The actions capture nothing, which lets the lambdas convert to plain function pointers.
  struct Step {
    void (*action)(AudioSource&);
    State expected;
  };
  // The order matters, as a step starts from the state the last one left. The list ends with Play
  // so that the clip and loop checks below look at a playing source.
  const Step steps[] = {
      {[](AudioSource& s) { s.Play(); }, State::Playing},   {[](AudioSource& s) { s.Pause(); }, State::Paused},
      {[](AudioSource& s) { s.UnPause(); }, State::Playing}, {[](AudioSource& s) { s.Stop(); }, State::Stopped},
      {[](AudioSource& s) { s.Play(); }, State::Playing},
  };
  for (const Step& step : steps) {
    step.action(*source);
    // Two frames let the device act on the change and show that the state then holds.
    Frame();
    Frame();
    EXPECT_EQ(device.MirrorOf(*source).state, step.expected);
  }
  const AudioDevice::Mirror mirror = device.MirrorOf(*source);
  EXPECT_EQ(mirror.clip, "hum");
  EXPECT_TRUE(mirror.looping);
}

TEST_F(AudioDeviceMirroring, AppliesVolumeAndPitchEveryFrame) {
  source->Play();
  source->volume = 0.8f;
  source->pitch = 0.3f;
  // The gain is still 0 after two frames and reaches its target in the third, so a test that reads
  // a loop's gain has to run at least three.
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).gain, 0.0f) << "a loop starts from silence";
  Frame();
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).gain, 0.8f * 0.5f) << "volume times the sound volume";
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).pitch, 0.3f);
  // Once the loop has risen, new values arrive within a single frame: the gain goes from 0.8 * 0.5
  // = 0.4 to 0.8 * 1.0.
  source->pitch = 1.0f;
  device.SetSoundVolume(1.0f);
  Frame();
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).gain, 0.8f);
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).pitch, 1.0f);
  source->pitch = 0.0f;
  Frame();
  EXPECT_GT(device.MirrorOf(*source).pitch, 0.0f) << "OpenAL refuses a pitch of 0";
}

TEST_F(AudioDeviceMirroring, MusicClipsFollowTheMusicVolume) {
  source->clip = "tune";
  source->Play();
  // Three frames take the loop past its silent start. The source's volume is untouched, so the
  // gain is the music volume alone; the sound volume would give 0.5.
  Frame();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).gain, 0.25f);
}

TEST_F(AudioDeviceMirroring, ANewPlaySwitchesToTheNewClip) {
  source->Play();
  Frame();
  // The hum is still playing here. The second Play has to replace it, not be ignored because the
  // source is already busy.
  source->clip = "tune";
  source->Play();
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).clip, "tune");
  EXPECT_EQ(device.MirrorOf(*source).state, State::Playing);
}

TEST_F(AudioDeviceMirroring, OneShotsPlayOverTheMainClipWithoutStartingIt) {
  source->PlayOneShot("blip");
  Frame();
  AudioDevice::Mirror mirror = device.MirrorOf(*source);
  EXPECT_EQ(mirror.oneShotsPlaying, 1);
  EXPECT_EQ(mirror.state, State::Stopped) << "a one-shot is not a Play";
  // The first blip lasts 0.4 s and is still sounding a frame later, so the second adds a voice
  // where a restart would leave the count at 1.
  source->PlayOneShot("blip");
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).oneShotsPlaying, 2);
  source->Play();
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Playing);
}

TEST_F(AudioDeviceMirroring, InactiveObjectsPauseAndResume) {
  source->Play();
  Frame();
  // Deactivating pauses, so the source goes on by itself afterwards, without a new Play.
  object->SetActive(false);
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Paused);
  object->SetActive(true);
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Playing);
}

// The null backend plays like a real one: a paused game fades the world out and
// then pauses its sources while the music goes on, ducked; resuming restores it.
TEST_F(AudioDeviceMirroring, TheGamesPauseHoldsTheWorldButNotTheMusic) {
  // Both sources sit on one object and share its active state, so a difference between them comes
  // from the kind of clip.
  AudioSource* music = &object->AddComponent<AudioSource>();
  music->clip = "tune";
  music->loop = true;
  source->Play();
  music->Play();
  // Both loops must have risen from silence before the music's gain is taken as the reference.
  for (int i = 0; i < 4; ++i) Frame();
  const float musicGain = device.MirrorOf(*music).gain;
  ASSERT_GT(musicGain, 0.0f);
  // A time scale of 0 is what the device takes as the game's pause. The scale is global, and this
  // test sets it back to 1 further down.
  Time::SetTimeScale(0.0f);
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Playing) << "it fades first";
  // Enough frames for the fade to finish; the pause of the sources comes after it.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Paused);
  EXPECT_EQ(device.MirrorOf(*source).gain, 0.0f);
  EXPECT_EQ(device.MirrorOf(*music).state, State::Playing);
  EXPECT_LT(device.MirrorOf(*music).gain, musicGain * 0.5f) << "the music ducks";
  Time::SetTimeScale(1.0f);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(device.MirrorOf(*source).state, State::Playing);
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).gain, 0.5f);
  EXPECT_FLOAT_EQ(device.MirrorOf(*music).gain, musicGain);
}

TEST_F(AudioDeviceMirroring, GroupsLevelsAndTheClipsOwnLevelMultiplyIntoTheGain) {
  AudioMixer::Settings mix;
  // The first entry is the effects group, the one the blip belongs to.
  mix.levelDb = {-6.0f, 0.0f, 0.0f, 0.0f};
  AudioMixer::Instance().Configure(mix);
  // The levels add up in decibels and the volumes multiply: -6 - 3 = -9 dB is a factor of about
  // 0.355, times 0.5 for the source and 0.5 for the sound volume gives about 0.089.
  source->clip = "blip";
  source->volume = 0.5f;
  source->Play();
  for (int i = 0; i < 3; ++i) Frame();  // a loop rises from silence first
  // The blip's own level is -3 dB in the bank; the sound volume of the fixture 0.5.
  EXPECT_NEAR(device.MirrorOf(*source).gain, 0.5f * std::pow(10.0f, -9.0f / 20.0f) * 0.5f, 1e-5f);
  EXPECT_EQ(device.MirrorOf(*source).group, AudioGroup::Effects);
  // Muting gives exactly 0, and the source needs no new Play for it to apply.
  AudioMixer::Instance().SetMuted(AudioGroup::Effects, true);
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).gain, 0.0f);
}

TEST_F(AudioDeviceMirroring, SoundEventsPlayOnTheirOwnVoicesAndSpatialSourcesPan) {
  AudioMixer::Settings mix;
  // The fields are the clip, its volume, the least and the full impact speed, the repeat interval
  // and whether it belongs to the interface.
  mix.events["landing"] = {"blip", 1.0f, 0.0f, 0.0f, 0.0f, false};
  AudioMixer::Instance().Configure(mix);
  // Events wait in the mixer until the device updates. Two in the same frame must become two
  // voices and not merge into one.
  AudioMixer::Instance().PlayEvent("landing");
  AudioMixer::Instance().PlayEvent("landing");
  Frame();
  EXPECT_EQ(device.eventVoicesPlaying(), 2);

  GameObject& camera = scene().CreateObject("Camera");
  camera.AddComponent<Camera>();
  // Far enough left of the camera for the pan to reach its limit, which the mix sets as panWidth.
  object->transform().SetPosition({-100.0f, 0.0f});
  source->spatial = true;
  source->Play();
  Frame();
  EXPECT_FLOAT_EQ(device.MirrorOf(*source).pan, -AudioMixer::Instance().settings().panWidth) << "far left";
  // The flag is read while the source plays, so the pan returns to the middle without a restart.
  source->spatial = false;
  Frame();
  EXPECT_EQ(device.MirrorOf(*source).pan, 0.0f) << "a shared source sits in the middle";
}

TEST_F(AudioDeviceMirroring, SourcesOfAnOldSceneAreReleased) {
  source->Play();
  Frame();
  EXPECT_EQ(device.mirroredSourceCount(), 1);
  Load("empty", [](Scene&) {});
  // Update is called directly because releasing the old sources is the device's work and needs no
  // scene frame.
  device.Update(scene());
  EXPECT_EQ(device.mirroredSourceCount(), 0);
}

TEST_F(AudioDeviceMirroring, UnknownClipsWarnOnceAndPlayNothing) {
  // Created before the first Play so that it catches the warning.
  const LogLines log;
  source->clip = "nothing";
  source->Play();
  Frame();
  // A second Play of the same unknown name must stay quiet, or a sound retried often would flood
  // the log.
  source->Play();
  Frame();
  const auto warnings = log.At(Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings.front().find("\"nothing\""), std::string::npos) << warnings.front();
  // Not playing is all that is required; which other state the mirror reports is left open.
  EXPECT_NE(device.MirrorOf(*source).state, State::Playing);
}

TEST(AudioDevice, OpensSilentlyWithoutASoundCard) {
  // ctest runs every case with ALSOFT_DRIVERS=null, as on a machine without sound.
  const LogLines log;
  AudioDevice device;
  AudioOptions options;
  // Without rendering the test stays fast, and the clip lengths checked below can't come from
  // rendered samples.
  options.renderClips = false;
  ASSERT_TRUE(device.Open(options));
  EXPECT_TRUE(device.isOpen());
  // The backend belongs to the process, not to this device, so the checks that follow hold only if
  // nothing opened a real one before.
  if (AudioDevice::BackendName() != "null") GTEST_SKIP() << "this process opened a real backend earlier";
  EXPECT_FALSE(device.isAudible());
  const auto warnings = log.At(Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings.front().find("runs silent"), std::string::npos) << warnings.front();
  // The lengths are known without rendering, so sources time their clips.
  EXPECT_GT(AudioClipLength("engine"), 0.0f);
  device.Close();
  EXPECT_FALSE(device.isOpen());
}

// Asking for silence is not a failure: the same silent device as above, but without the warning.
TEST(AudioDevice, HeadlessOpensWithoutAWarning) {
  const LogLines log;
  AudioDevice device;
  AudioOptions options;
  options.headless = true;
  options.renderClips = false;
  EXPECT_TRUE(device.Open(options));
  EXPECT_FALSE(device.isAudible());
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
}

}  // namespace
