#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <numbers>
#include <memory>
#include <thread>

#include "GameSession.h"
#include "audio/Loudness.h"
#include "audio/SignalMeasures.h"
#include "audio/WaveFile.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/DataPaths.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/scene/Time.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/ClipDataReader.h"
#include "support/LoopFixture.h"
#include "support/TempDir.h"
#include "vehicle/CarController.h"

namespace {

using Clock = std::chrono::steady_clock;

// Records what the device mixes through OpenAL's wave backend. The backend mixes
// in real time, so the frames are paced by the wall clock.
class AudioWaveRecording : public LoopFixture {
 protected:
  void SetUp() override {
    // OpenAL reads its configuration once per process; ctest gives every case its own.
    const std::string backend = AudioDevice::BackendName();
    if (!backend.empty() && backend != "wave") GTEST_SKIP() << "OpenAL already runs on " << backend << " in this process";
    LoopFixture::SetUp();
    const std::filesystem::path config = dir.path() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 48000\n"
                          << "[wave]\nfile = " << (dir.path() / "out.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
  }

  // Opens the recording device on a bank rendered at its rate (the game's, or a test's own).
  void Open(std::shared_ptr<ClipBank> bank = nullptr) {
    if (!bank) {
      bank = std::make_shared<ClipBank>();
      bank->Load(DataDirectory() / "audio" / "clips.json");
    }
    bank->SetSampleRate(48000);
    bank->RenderAll();
    ASSERT_TRUE(device.Open(AudioOptions{}, bank));
    ASSERT_TRUE(device.isAudible());
    ASSERT_EQ(device.sampleRate(), 48000);
    opened = Clock::now();
  }

  void TearDown() override {
    device.Close();
    LoopFixture::TearDown();
  }

  // Runs frames for about that long in real time; returns the seconds since the device opened.
  double Play(double seconds, const std::function<void()>& frame = {}) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (frame) {
        frame();
      } else {
        RunFrames(1);
      }
      device.Update(scene());
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return std::chrono::duration<double>(Clock::now() - opened).count();
  }

  // The recording between two moments, leaving out the edges: the mixer runs some
  // milliseconds behind the frames.
  std::vector<float> Recorded(const WaveFile& wave, double from, double to) const {
    return SignalMeasures::Slice(wave.mono, from + 0.15, to - 0.05, wave.sampleRate);
  }

  // Boots the game and loads the first map, until its scene has started.
  static void BootIntoFirstMap(GameSession& session) {
    const auto runUntil = [&](auto done) {
      for (int frame = 0; frame < 1200 && !done(); ++frame) session.RunFrame(kFrame);
    };
    session.Boot();
    runUntil([] { return SceneManager::GetActiveScene().started(); });
    SceneManager::LoadScene("Map1");
    runUntil([] { return SceneManager::ActiveSceneName() == "Map1" && SceneManager::GetActiveScene().started(); });
  }

  double Since() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }

  TempDir dir{"sundown-audio"};
  AudioDevice device;
  Clock::time_point opened;
};

TEST_F(AudioWaveRecording, EngineIsAudibleAndRisesWithItsPitch) {
  Open();
  AudioSource* engine = nullptr;
  Load("race", [&](Scene& s) {
    engine = &s.CreateObject("Car").AddComponent<AudioSource>();
    engine->clip = "engine";
    engine->loop = true;
    engine->playOnAwake = true;
    engine->pitch = 0.5f;
  });
  const double lowFrom = Since();
  const double lowTo = Play(0.7);
  engine->pitch = 1.0f;
  const double highTo = Play(0.7);
  engine->Pause();
  const double quietTo = Play(0.4);
  device.Close();

  const WaveFile wave = WaveFile::Read(dir.path() / "out.wav");
  ASSERT_TRUE(wave.error.empty()) << wave.error;
  ASSERT_GT(wave.sampleRate, 0);
  const std::vector<float> low = Recorded(wave, lowFrom, lowTo);
  const std::vector<float> high = Recorded(wave, lowTo, highTo);
  const std::vector<float> quiet = Recorded(wave, highTo, quietTo);
  ASSERT_GT(low.size(), static_cast<std::size_t>(wave.sampleRate / 4));
  ASSERT_GT(high.size(), static_cast<std::size_t>(wave.sampleRate / 4));
  ASSERT_GT(quiet.size(), static_cast<std::size_t>(wave.sampleRate / 10));

  const double lowBand = SignalMeasures::BandRms(low, wave.sampleRate, 30.0, 2000.0);
  const double highBand = SignalMeasures::BandRms(high, wave.sampleRate, 30.0, 2000.0);
  const double silence = SignalMeasures::Rms(quiet);
  EXPECT_GT(lowBand, 0.05);
  EXPECT_GT(highBand, 0.05);
  EXPECT_LT(silence, 0.002) << "the paused engine is still heard";
  EXPECT_GT(lowBand, 20.0 * silence);

  const double lowPeak = SignalMeasures::DominantFrequency(low, wave.sampleRate, 20.0, 1000.0);
  const double highPeak = SignalMeasures::DominantFrequency(high, wave.sampleRate, 20.0, 1000.0);
  // Twice the pitch, twice the frequency (within the search step and the mixer's resampling).
  EXPECT_NEAR(highPeak / lowPeak, 2.0, 0.25) << lowPeak << " Hz at pitch 0.5, " << highPeak << " Hz at pitch 1";
}

// The first map as the game builds it: the car's engine idles, then rises by
// itself while the gas is held.
TEST_F(AudioWaveRecording, RaceEngineRisesWithTheGas) {
  Open();
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  GameSession session(options);
  // The engine alone: the music and the car's landing at the start would drown
  // its idle note in the measure.
  AudioMixer::Instance().SetMuted(AudioGroup::Music, true);
  AudioMixer::Instance().SetMuted(AudioGroup::Effects, true);
  BootIntoFirstMap(session);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Map1");
  ASSERT_TRUE(CarController::instance);
  AudioSource* engine = CarController::instance->carSound.get();
  ASSERT_NE(engine, nullptr);
  GameObject* gas = SceneManager::GetActiveScene().FindIncludingInactive("Gas");
  ASSERT_NE(gas, nullptr);
  ASSERT_NE(gas->GetComponent<Button>(), nullptr);

  auto frame = [&] { session.RunFrame(kFrame); };
  const double idleFrom = Since();
  const double idleTo = Play(0.8, frame);
  const float idlePitch = engine->pitch;
  gas->GetComponent<Button>()->Press();
  const double risingTo = Play(2.2, frame);
  const double gasTo = Play(0.8, frame);
  const float gasPitch = engine->pitch;
  device.Close();

  EXPECT_GT(gasPitch, idlePitch + 0.3f) << "the car did not raise its engine's pitch";
  const WaveFile wave = WaveFile::Read(dir.path() / "out.wav");
  ASSERT_TRUE(wave.error.empty()) << wave.error;
  const std::vector<float> idle = Recorded(wave, idleFrom, idleTo);
  const std::vector<float> full = Recorded(wave, risingTo, gasTo);
  // The engine sits low in the mix (about -30 dBFS idling); -40 dBFS is still clearly heard.
  const double idleLevel = SignalMeasures::BandRms(idle, wave.sampleRate, 20.0, 2000.0);
  const double fullLevel = SignalMeasures::BandRms(full, wave.sampleRate, 20.0, 2000.0);
  EXPECT_GT(idleLevel, 0.01) << "the idling engine is not heard";
  EXPECT_GT(fullLevel, 0.01) << "the engine at full gas is not heard";
  EXPECT_GT(fullLevel, idleLevel * 1.3) << "the engine does not get louder with the gas";
  const double idlePeak = SignalMeasures::DominantFrequency(idle, wave.sampleRate, 20.0, 600.0, 1.0);
  const double fullPeak = SignalMeasures::DominantFrequency(full, wave.sampleRate, 20.0, 600.0, 1.0);
  EXPECT_GT(fullPeak, idlePeak * 1.5) << idlePeak << " Hz idling at pitch " << idlePitch << ", " << fullPeak
                                      << " Hz at full gas at pitch " << gasPitch;
}

// A smooth tone shows every cut: stopped, paused by the game or started again, it
// must never jump further from one sample to the next than the tone itself does.
TEST_F(AudioWaveRecording, StopsAndTheGamesPauseFadeTheToneInsteadOfCuttingIt) {
  auto bank = std::make_shared<ClipBank>();
  bank->Load(ClipDataReader::Parse(R"({"clips":[
      {"name":"tone","loop":true,"length":1.0,"peak":0.9,"voices":[{"wave":"sine","freq":200}]}]})"));
  Open(bank);
  AudioSource* tone = nullptr;
  Load("tones", [&](Scene& s) {
    tone = &s.CreateObject("Tone").AddComponent<AudioSource>();
    tone->clip = "tone";
    tone->loop = true;
  });
  tone->Play();
  const double playedTo = Play(0.5);
  tone->Stop();
  const double stoppedTo = Play(0.4);
  tone->Play();
  const double againTo = Play(0.5);
  Time::SetTimeScale(0.0f);
  const double pausedTo = Play(0.8);
  Time::SetTimeScale(1.0f);
  const double resumedTo = Play(0.6);
  device.Close();

  const WaveFile wave = WaveFile::Read(dir.path() / "out.wav");
  ASSERT_TRUE(wave.error.empty()) << wave.error;
  ASSERT_EQ(wave.channels, 2);
  const int rate = wave.sampleRate;
  const std::size_t size = wave.perChannel[0].size();
  // The tone's own steepest step: 2 pi f / rate times its level in one channel (0.9
  // at OpenAL's centre pan of about 0.6); a cut mid-wave jumps up to the full level.
  const double ownStep = 2.0 * std::numbers::pi * 200.0 / rate * 0.9 * 0.62;
  std::size_t jumpAt = 0;
  EXPECT_LT(Loudness::MaxJump(wave.perChannel, {0, size}, &jumpAt), 1.5 * ownStep)
      << "a cut at " << static_cast<double>(jumpAt) / rate << " s; played to " << playedTo << ", stopped to " << stoppedTo
      << ", again to " << againTo << ", paused to " << pausedTo;
  auto rms = [&](double from, double to) { return Loudness::Rms(wave.perChannel, Loudness::Seconds(from, to, rate, size)); };
  EXPECT_GT(rms(0.2, playedTo - 0.05), 0.2) << "the tone plays";
  EXPECT_LT(rms(playedTo + 0.15, stoppedTo - 0.05), 1e-4) << "stopped is silent";
  EXPECT_GT(rms(stoppedTo + 0.15, againTo - 0.05), 0.2) << "played again";
  EXPECT_LT(rms(againTo + 0.3, pausedTo - 0.05), 1e-4) << "the game's pause silences the world";
  EXPECT_GT(rms(pausedTo + 0.3, resumedTo - 0.05), 0.2) << "and gives it back on resume";
}

// The first map driven with gas and boost, paused and resumed, as the game builds
// it: the mix stays under its ceiling without OpenAL's limiter, carries no offset,
// and the pause window is quiet.
TEST_F(AudioWaveRecording, ARaceStaysUnderTheCeilingWithoutOffsetAndIsQuietWhilePaused) {
  Open();
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  GameSession session(options);
  BootIntoFirstMap(session);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Map1");
  Scene& race = SceneManager::GetActiveScene();
  auto button = [&race](const char* name) {
    GameObject* object = race.FindIncludingInactive(name);
    return object ? object->GetComponent<Button>() : nullptr;
  };
  Button* gas = button("Gas");
  Button* boost = button("Boost");
  Button* pause = button("Pause");
  ASSERT_TRUE(gas && boost && pause);

  auto frame = [&] { session.RunFrame(kFrame); };
  gas->Press();
  Play(2.0, frame);
  boost->Press();
  Play(1.2, frame);
  boost->Release();
  const double drivenTo = Play(1.2, frame);
  pause->Press();
  pause->Release();
  // The music only ducks under the pause; off, the window must be silent.
  AudioMixer::Instance().SetMuted(AudioGroup::Music, true);
  const double pausedTo = Play(1.5, frame);
  Button* resume = button("Resume");
  ASSERT_NE(resume, nullptr);
  resume->Press();
  resume->Release();
  AudioMixer::Instance().SetMuted(AudioGroup::Music, false);
  const double resumedTo = Play(1.0, frame);
  device.Close();

  const WaveFile wave = WaveFile::Read(dir.path() / "out.wav");
  ASSERT_TRUE(wave.error.empty()) << wave.error;
  const int rate = wave.sampleRate;
  const std::size_t size = wave.perChannel[0].size();
  const Loudness::Window whole{0, size};
  EXPECT_LT(Loudness::ToDb(Loudness::Peak(wave.perChannel, whole)), -1.0) << "the mix passes its ceiling";
  for (const auto& channel : wave.perChannel) EXPECT_LT(std::fabs(Loudness::Dc(channel, whole)), 0.003);
  const Loudness::Window driving = Loudness::Seconds(1.0, drivenTo, rate, size);
  EXPECT_GT(Loudness::Integrated(wave.perChannel, rate, driving), -35.0) << "the race is heard";
  const Loudness::Window paused = Loudness::Seconds(drivenTo + 0.4, pausedTo - 0.05, rate, size);
  EXPECT_LT(Loudness::ToDb(Loudness::Rms(wave.perChannel, paused)), -60.0) << "the engine or effects go on under the pause";
  const Loudness::Window resumed = Loudness::Seconds(pausedTo + 0.3, resumedTo - 0.05, rate, size);
  EXPECT_GT(Loudness::ToDb(Loudness::Rms(wave.perChannel, resumed)), -40.0) << "the race comes back on resume";
}

}  // namespace
