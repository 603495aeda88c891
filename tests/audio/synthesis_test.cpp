/*
 * Renders JSON clip descriptions to samples in memory, with no audio device, and measures the
 * result: repeatability, length, peak, pitch, loop seam and offset. A description goes through
 * ClipDataReader, then ClipSynthesizer at a chosen rate, and SignalMeasures turns the samples into
 * frequencies and levels. The tests share constants and helpers but no mutable state, so they can
 * run in any order. Note names are checked directly, without rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SignalMeasures.h"
#include "platform/audio/ClipDataReader.h"
#include "platform/audio/ClipSynthesizer.h"

namespace {

// Measuring needs the same rate as rendering: passing another one to SignalMeasures would shift
// the time windows and scale the frequencies.
constexpr int kRate = 22050;

// Takes the JSON of a single clip and wraps it in the document the reader expects. The check is
// EXPECT because ASSERT cannot be used in a function that returns a value; a failed parse
// therefore goes on with a default clip instead of calling front() on an empty vector.
ClipDescription ParseOne(const std::string& json) {
  const auto result = ClipDataReader::Parse(R"({"clips":[)" + json + "]}");
  EXPECT_EQ(result.clips.size(), 1u) << json;
  return result.clips.empty() ? ClipDescription{} : result.clips.front();
}

std::vector<float> Render(const ClipDescription& clip) {
  return SignalMeasures::ToFloat(ClipSynthesizer(kRate).Render(clip).samples);
}

// Clips that use every source of variation: noise, random wobble, formants, patterns.
const char* const kVaried[] = {
    R"({"name":"noisy","length":0.5,"voices":[{"wave":"noise","filter":{"type":"bandpass","cutoff":[[0,500],[0.5,3000]],"q":2}},
        {"wave":"saw","freq":90,"tremolo":{"rate":9,"depth":0.5,"random":true},"vibrato":{"rate":6,"depth":0.05,"random":true}}]})",
    R"({"name":"vocal","length":0.6,"voices":[{"wave":"saw","freq":[[0,150],[0.6,110]],"duration":0.5,
        "formants":{"points":[{"t":0,"vowel":"a"},{"t":0.5,"vowel":"u"}]}},{"wave":"noise","amp":0.2,"duration":0.05}]})",
    R"({"name":"tune","kind":"music","loop":true,"bpm":140,"steps":16,"voices":[
        {"wave":"square","freq":440,"pattern":"A4 _ C5 . E5 _ _ . A4 . x . G4 _ . ."},
        {"wave":"noise","amp":0.4,"envelope":{"attack":0.001,"decay":0.05,"sustain":0},"pattern":"x . . . x . . . x . . . x . x ."}]})",
};

// The second render parses the text afresh, so a difference in the parser shows as well as one in
// the synthesiser. Samples must match exactly, with no tolerance.
TEST(AudioSynthesis, SameDescriptionGivesTheSameSamples) {
  for (const char* json : kVaried) {
    const ClipDescription clip = ParseOne(json);
    const PcmClip first = ClipSynthesizer(kRate).Render(clip);
    const PcmClip second = ClipSynthesizer(kRate).Render(ParseOne(json));
    EXPECT_EQ(first.samples, second.samples) << clip.name;
    // Two silent clips would also compare equal. 20000 of 32767 is about 0.61 of full scale.
    EXPECT_GT(*std::max_element(first.samples.begin(), first.samples.end()), 20000) << clip.name << " is near silent";
  }
}

TEST(AudioSynthesis, TheSeedChangesTheNoise) {
  ClipDescription clip = ParseOne(kVaried[0]);
  const PcmClip first = ClipSynthesizer(kRate).Render(clip);
  // Nothing else changes between the renders. The JSON names no seed, so 2 has to differ from the
  // one a parsed clip starts with.
  clip.seed = 2;
  const PcmClip other = ClipSynthesizer(kRate).Render(clip);
  // The loop indexes both clips by the first one's size, so unequal sizes must end the test here.
  ASSERT_EQ(first.samples.size(), other.samples.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.samples.size(); ++i) differing += first.samples[i] != other.samples[i];
  // A few changed samples are not enough: of the 11025 in half a second, more than 5512 must
  // differ.
  EXPECT_GT(differing, first.samples.size() / 2);
}

TEST(AudioSynthesis, LengthAndPeakFollowTheDescription) {
  const ClipDescription clip = ParseOne(R"({"name":"tone","length":0.75,"peak":0.5,"voices":[{"wave":"sine","freq":300,"amp":0.01}]})");
  const PcmClip pcm = ClipSynthesizer(kRate).Render(clip);
  // 0.75 * 22050 is 16537.5, so this also fixes the rounding: lround gives 16538, where truncation
  // would give 16537.
  EXPECT_EQ(pcm.samples.size(), static_cast<std::size_t>(std::lround(0.75 * kRate)));
  int loudest = 0;
  // Widening to int first gives std::max two ints and leaves room for the magnitude of the lowest
  // 16-bit value.
  for (auto s : pcm.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  // Normalised: the quiet voice is brought up to the asked peak.
  EXPECT_NEAR(loudest, 0.5 * 32767, 2);
}

TEST(AudioSynthesis, PitchSweepRisesFromStartToEnd) {
  const ClipDescription clip = ParseOne(R"({"name":"sweep","length":1.0,"voices":[{"wave":"sine","freq":[[0,200],[1,800]]}]})");
  const std::vector<float> samples = Render(clip);
  // Windows of a tenth of a second are short enough for the pitch to stay close to its value at
  // their middle.
  const double early = SignalMeasures::ZeroCrossingFrequency(SignalMeasures::Slice(samples, 0.0, 0.1, kRate), kRate);
  const double middle = SignalMeasures::ZeroCrossingFrequency(SignalMeasures::Slice(samples, 0.45, 0.55, kRate), kRate);
  const double late = SignalMeasures::ZeroCrossingFrequency(SignalMeasures::Slice(samples, 0.9, 1.0, kRate), kRate);
  // The sweep follows 200 * 4^t, so the middle of this window, t = 0.05, lies at about 214 Hz.
  EXPECT_NEAR(early, 215, 25);
  // Frequencies sweep in the logarithm: half-way between 200 and 800 Hz is 400 Hz.
  EXPECT_NEAR(middle, 400, 30);
  // At t = 0.95 the same curve gives about 746 Hz.
  EXPECT_NEAR(late, 750, 50);
}

TEST(AudioSynthesis, PatternNotesSoundAtTheirStepsAndPitches) {
  // 120 bpm, four steps a beat: a step is 0.125 s.
  const ClipDescription clip = ParseOne(R"({"name":"steps","bpm":120,"steps":8,"voices":[
      {"wave":"sine","freq":440,"gate":1.0,"envelope":{"attack":0.002,"release":0.002},"pattern":"A4 _ . . E5 . . A5"}]})");
  const std::vector<float> samples = Render(clip);
  // Cuts 10 ms off both ends of a step, which keeps the 2 ms attack and release out of the
  // measure. Step 4, for example, is read from 0.51 to 0.615 s.
  auto window = [&](int step) { return SignalMeasures::Slice(samples, step * 0.125 + 0.01, step * 0.125 + 0.115, kRate); };
  EXPECT_NEAR(SignalMeasures::ZeroCrossingFrequency(window(0), kRate), 440, 20);
  EXPECT_NEAR(SignalMeasures::ZeroCrossingFrequency(window(1), kRate), 440, 20) << "held by _";
  EXPECT_LT(SignalMeasures::Rms(window(2)), 0.01) << "a rest";
  EXPECT_LT(SignalMeasures::Rms(window(3)), 0.01) << "a rest";
  // E5 is seven semitones above A4: 440 * 2^(7/12) is about 659 Hz. The voice's own freq of 440
  // must give way to the pattern's note.
  EXPECT_NEAR(SignalMeasures::ZeroCrossingFrequency(window(4), kRate), 659, 25);
  EXPECT_NEAR(SignalMeasures::ZeroCrossingFrequency(window(7), kRate), 880, 30);
}

TEST(AudioSynthesis, LoopSeamIsNoLouderThanTheSoundItself) {
  // 123.4 Hz does not fit a whole number of cycles in 0.5 s: without the crossfade
  // the seam would jump.
  const ClipDescription clip = ParseOne(R"({"name":"loop","loop":true,"length":0.5,"voices":[
      {"wave":"saw","freq":123.4,"filter":{"type":"lowpass","cutoff":800}},
      {"wave":"noise","amp":0.2,"filter":{"type":"lowpass","cutoff":400}}]})");
  const std::vector<float> samples = Render(clip);
  // The steepest step inside the clip is the yardstick for the seam. 123.4 Hz makes 61.7 cycles in
  // 0.5 s, so an untreated end would meet the start at another phase.
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
  // On looping, the last sample is followed by the first, so this difference is the step heard at
  // the seam.
  EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep);
  // Fading both ends to silence would pass the seam check too, but leave a gap in the loop; the
  // first 20 ms must have real level.
  EXPECT_GT(SignalMeasures::Rms(SignalMeasures::Slice(samples, 0.0, 0.02, kRate)), 0.05) << "the loop starts faded in";
}

// A clip off centre clicks wherever it starts or stops: a narrow pulse, a kick's
// falling sweep with drive, a one-sided blip. Every clip leaves the synthesiser
// centred, over the whole clip and over its first tenth of a second.
TEST(AudioSynthesis, ClipsCarryNoOffset) {
  // Left alone these would lean to one side: a pulse between -1 and 1 with a width of 0.15
  // averages 0.7 away from zero.
  const char* const offCentre[] = {
      R"({"name":"pulse","loop":true,"length":1.0,"voices":[{"wave":"square","freq":120,"pulseWidth":0.15}]})",
      R"({"name":"kick","length":0.6,"voices":[{"wave":"sine","freq":[[0,150],[0.12,45]],"drive":1.5,
          "envelope":{"attack":0.001,"decay":0.12,"sustain":0}}]})",
      R"({"name":"beat","kind":"music","loop":true,"bpm":120,"steps":16,"voices":[{"wave":"sine","freq":[[0,150],[0.1,45]],
          "envelope":{"attack":0.001,"decay":0.1,"sustain":0},"pattern":"x . . . x . . . x . . . x . . ."}]})",
  };
  for (const char* json : offCentre) {
    const std::vector<float> samples = Render(ParseOne(json));
    double sum = 0.0;
    for (float s : samples) sum += s;
    EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 0.002) << json;
    const std::vector<float> start = SignalMeasures::Slice(samples, 0.0, 0.1, kRate);
    double startSum = 0.0;
    for (float s : start) startSum += s;
    // Looser than the whole clip's limit, because a tenth of a second need not hold whole cycles:
    // 45 Hz makes 4.5 in that time.
    EXPECT_LT(std::fabs(startSum / static_cast<double>(start.size())), 0.05) << json;
  }
}

// The synthesiser makes every clip at the device's rate: the same tone, the same
// pitch and length, whatever the rate.
TEST(AudioSynthesis, RendersAtAnyRateWithTheSamePitchAndLength) {
  const ClipDescription clip = ParseOne(R"({"name":"tone","length":0.5,"voices":[{"wave":"sine","freq":440}]})");
  for (int rate : {22050, 44100, 48000}) {
    const PcmClip pcm = ClipSynthesizer(rate).Render(clip);
    EXPECT_EQ(pcm.sampleRate, rate);
    // One sample of slack at the rate under test, since a length can only be a whole number of
    // samples.
    EXPECT_NEAR(pcm.LengthSeconds(), 0.5f, 1.0f / static_cast<float>(rate));
    EXPECT_NEAR(SignalMeasures::ZeroCrossingFrequency(SignalMeasures::ToFloat(pcm.samples), rate), 440, 6) << rate;
  }
}

TEST(AudioSynthesis, NoteNames) {
  struct Case {
    const char* name;
    float hz;
  };
  // Covers sharps, flats and a two-digit octave (A10 is 440 * 2^6). Text that is no complete note,
  // such as a letter without an octave or with something trailing, must give 0.
  for (const Case c : {Case{"A4", 440.0f}, Case{"C4", 261.63f}, Case{"C#3", 138.59f}, Case{"Eb2", 77.78f},
                       Case{"B0", 30.87f}, Case{"A10", 28160.0f}, Case{"x", 0.0f}, Case{"H4", 0.0f}, Case{"A", 0.0f},
                       Case{"A#", 0.0f}, Case{"C4x", 0.0f}}) {
    // The tolerance is 0.1 % plus a small constant that keeps it above zero for the 0 Hz cases. A
    // semitone is about 6 %, so a neighbouring note fails.
    EXPECT_NEAR(ClipSynthesizer::NoteFrequency(c.name), c.hz, c.hz * 1e-3f + 1e-3f) << c.name;
  }
}

}  // namespace
