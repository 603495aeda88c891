#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "audio/SignalMeasures.h"
#include "audio/WaveFile.h"
#include "platform/AudioSource.h"
#include "platform/DataPaths.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"
#include "support/LoopFixture.h"
#include "support/TempDir.h"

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
  double Play(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      RunFrames(1);
      device.Update(scene());
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return std::chrono::duration<double>(Clock::now() - opened).count();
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
  // Leave out the edges of each part: the mixer runs some milliseconds behind.
  auto part = [&](double from, double to) { return SignalMeasures::Slice(wave.mono, from + 0.15, to - 0.05, wave.sampleRate); };
  const std::vector<float> low = part(lowFrom, lowTo);
  const std::vector<float> high = part(lowTo, highTo);
  const std::vector<float> quiet = part(highTo, quietTo);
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

}  // namespace
