#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "GameSession.h"
#include "audio/SignalMeasures.h"
#include "audio/WaveFile.h"
#include "platform/AudioSource.h"
#include "platform/DataPaths.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"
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
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
                          << "[wave]\nfile = " << (dir.path() / "out.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    auto bank = std::make_shared<ClipBank>();
    bank->Load(DataDirectory() / "audio" / "clips.json");
    bank->RenderAll();
    ASSERT_TRUE(device.Open(AudioOptions{}, bank));
    ASSERT_TRUE(device.isAudible());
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

  double Since() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }

  TempDir dir{"sundown-audio"};
  AudioDevice device;
  Clock::time_point opened;
};

TEST_F(AudioWaveRecording, EngineIsAudibleAndRisesWithItsPitch) {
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
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  GameSession session(options);
  auto runUntil = [&](auto done) {
    for (int frame = 0; frame < 1200 && !done(); ++frame) session.RunFrame(kFrame);
  };
  session.Boot();
  runUntil([] { return SceneManager::GetActiveScene().started(); });
  SceneManager::LoadScene("Map1");
  runUntil([] { return SceneManager::ActiveSceneName() == "Map1" && SceneManager::GetActiveScene().started(); });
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
  EXPECT_GT(SignalMeasures::BandRms(idle, wave.sampleRate, 20.0, 2000.0), 0.03) << "the idling engine is not heard";
  EXPECT_GT(SignalMeasures::BandRms(full, wave.sampleRate, 20.0, 2000.0), 0.03) << "the engine at full gas is not heard";
  const double idlePeak = SignalMeasures::DominantFrequency(idle, wave.sampleRate, 20.0, 600.0, 1.0);
  const double fullPeak = SignalMeasures::DominantFrequency(full, wave.sampleRate, 20.0, 600.0, 1.0);
  EXPECT_GT(fullPeak, idlePeak * 1.5) << idlePeak << " Hz idling at pitch " << idlePitch << ", " << fullPeak
                                      << " Hz at full gas at pitch " << gasPitch;
}

}  // namespace
