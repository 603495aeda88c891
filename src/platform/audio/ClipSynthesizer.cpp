/*
 * Computes a clip's samples from its description. Render expands each voice into notes with
 * NotesOf, and RenderNote adds every note into one floating-point mix: oscillator or noise, then
 * drive, formants, filter and level. The finished mix loses its offset, gets its loop seam or end
 * fades, is scaled to the clip's peak and is converted to 16 bits. Random values come from seeds
 * derived from the description, and all working state is local to the call, so several threads can
 * render different clips at once.
 */
#include "platform/audio/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/audio/NoiseSource.h"
#include "platform/audio/StateVariableFilter.h"

namespace {

using Voice = ClipDescription::Voice;
using Wave = ClipDescription::Wave;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// One sounding of a voice: where it starts, how long its gate stays open, and the
// factors a pattern note or a repeat applies to its frequency and level.
struct Note {
  // `start` and `gate` are in seconds; the release follows after the gate and is not part of it.
  float start;
  float gate;
  float frequencyFactor;
  float amplitudeFactor;
};

// Removes most of the aliasing of a saw or square's jump (a polynomial band-limited
// step): without it high notes gain a metallic whine of mirrored harmonics.
float PolyBlep(float phase, float step) {
  // `phase` runs from 0 to 1 and `step` is its advance per sample, so just the samples within one
  // step of the jump are changed. At phase 0 this gives -1, which lifts a saw from -1 to 0, the
  // middle of its jump.
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float t = (phase - 1.0f) / step;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float Oscillator(Wave wave, float phase, float step, float pulseWidth) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Saw:
      return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    case Wave::Square: {
      float value = phase < pulseWidth ? 1.0f : -1.0f;
      // A square jumps twice a cycle: up at phase 0, where the correction is added, and down at
      // pulseWidth, where it is subtracted. The shifted phase is 0 at the falling edge: with a
      // width of 0.25, phase 0.25 becomes 1.0 and wraps to 0.
      value += PolyBlep(phase, step);
      float shifted = phase + 1.0f - pulseWidth;
      if (shifted >= 1.0f) shifted -= 1.0f;
      return value - PolyBlep(shifted, step);
    }
    case Wave::Triangle:
      // Runs from 1 at phase 0 to -1 at 0.5 and back; with no jump in it, it needs no PolyBlep.
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Noise:
      break;
  }
  return 0.0f;
}

// A value in [-1, 1] that wanders smoothly to a new random target every 1/rate s.
class Wander final {
 public:
  // At least one sample per target, so Next can divide by it whatever the rate.
  Wander(std::uint32_t seed, float rate, float sampleRate)
      : noise_(seed), samplesPerTarget_(rate > 0.0f ? std::max(1.0f, sampleRate / rate) : 1.0f) {
    from_ = noise_.Next();
    to_ = noise_.Next();
  }
  float Next() {
    if (++count_ >= samplesPerTarget_) {
      count_ = 0.0f;
      from_ = to_;
      to_ = noise_.Next();
    }
    // A half cosine eases from one target to the next: 0 at the old one, 0.5 midway, with a flat
    // slope at both ends so the wander has no corners.
    const float blend = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * count_ / samplesPerTarget_);
    return from_ + (to_ - from_) * blend;
  }

 private:
  NoiseSource noise_;
  float samplesPerTarget_;
  float count_ = 0.0f;
  float from_;
  float to_;
};

// Returns the bare swing from -1 to 1; the caller applies the depth. A random modulation moves on
// by one sample per call, so call it exactly once for each sample.
float Modulate(const ClipDescription::Modulation& modulation, float seconds, Wander& wander) {
  if (modulation.rate <= 0.0f || modulation.depth == 0.0f) return 0.0f;
  return modulation.random ? wander.Next() : std::sin(kTwoPi * modulation.rate * seconds);
}

float EnvelopeLevel(const ClipDescription::Envelope& envelope, float seconds) {
  if (envelope.attack > 0.0f && seconds < envelope.attack) return seconds / envelope.attack;
  if (envelope.decay <= 0.0f) return 1.0f;
  const float sinceAttack = seconds - envelope.attack;
  // Falls exponentially towards the sustain level. With sustain 0.2 and decay 0.1 s, the level 0.1
  // s after the attack is 0.2 + 0.8 * 0.37, about 0.49.
  return envelope.sustain + (1.0f - envelope.sustain) * std::exp(-sinceAttack / envelope.decay);
}

// Lists the soundings of a voice that matter before `horizonSeconds`, either from its pattern or
// from its repeat settings. A pattern needs a tempo: with a step length of 0 the voice falls
// through to the repeat branch.
std::vector<Note> NotesOf(const Voice& voice, float stepSeconds, float horizonSeconds) {
  std::vector<Note> notes;
  if (!voice.pattern.empty() && stepSeconds > 0.0f) {
    struct Step {
      int index;
      int held;
      float factor;
    };
    std::vector<Step> steps;
    std::istringstream tokens(voice.pattern);
    std::string token;
    int index = 0;
    const float base = voice.frequency.At(0.0f);
    for (; tokens >> token; ++index) {
      if (token == "_") {
        // Extends the last note only if it reaches right up to this step. In "A2 _ . _" the first
        // hold makes A2 two steps long, and the second follows a rest and does nothing.
        if (!steps.empty() && steps.back().index + steps.back().held == index) ++steps.back().held;
        continue;
      }
      if (token == ".") continue;
      const float note = ClipSynthesizer::NoteFrequency(token);
      // Stored as a ratio to the voice's starting frequency, so a pitch sweep is transposed as a
      // whole. "A2" is 110 Hz, a factor of 0.25 on a 440 Hz voice; "x", or a name that cannot be
      // read, gives 1.
      steps.push_back({index, 1, note > 0.0f && base > 0.0f ? note / base : 1.0f});
    }
    const int patternSteps = index;
    // A pattern of no steps has to leave here: its passes would take no time and the loop below
    // would not end.
    if (patternSteps == 0 || steps.empty()) return notes;
    for (int pass = 0;; ++pass) {
      const float passStart = voice.start + static_cast<float>(pass * patternSteps) * stepSeconds;
      if (passStart >= horizonSeconds) break;
      for (const Step& step : steps) {
        const float start = passStart + static_cast<float>(step.index) * stepSeconds;
        if (start >= horizonSeconds) break;
        notes.push_back({start, static_cast<float>(step.held) * stepSeconds * voice.gate, step.factor, 1.0f});
      }
    }
    return notes;
  }
  float frequencyFactor = 1.0f;
  float amplitudeFactor = 1.0f;
  for (int i = 0; i < std::max(1, voice.repeat.count); ++i) {
    const float start = voice.start + static_cast<float>(i) * voice.repeat.every;
    // A voice without a duration sounds to the end of what is rendered.
    const float gate = voice.duration >= 0.0f ? voice.duration : horizonSeconds - start + 1.0f;
    notes.push_back({start, gate, frequencyFactor, amplitudeFactor});
    frequencyFactor *= voice.repeat.pitchStep;
    amplitudeFactor *= voice.repeat.ampStep;
  }
  return notes;
}

void RenderNote(const Voice& voice, const Note& note, std::uint32_t seed, float sampleRate, std::vector<float>& out) {
  // A negative start is allowed: the loop below begins at sample 0, but time still counts from the
  // note's own start, so its envelope enters partway.
  const auto first = static_cast<std::ptrdiff_t>(std::lround(note.start * sampleRate));
  if (first >= static_cast<std::ptrdiff_t>(out.size())) return;
  const float release = std::max(0.0f, voice.envelope.release);
  const auto count = static_cast<std::ptrdiff_t>(std::ceil((note.gate + release) * sampleRate));
  const std::ptrdiff_t last = std::min<std::ptrdiff_t>(first + count, static_cast<std::ptrdiff_t>(out.size()));

  NoiseSource noise(seed);
  // Different seeds keep vibrato, tremolo and noise from following the same random sequence.
  Wander vibratoWander(seed ^ 0xA511E9B3u, voice.vibrato.rate, sampleRate);
  Wander tremoloWander(seed ^ 0x63D83595u, voice.tremolo.rate, sampleRate);
  StateVariableFilter filter(voice.filter.type, sampleRate);
  std::vector<StateVariableFilter> formants(voice.formants.centres.size(),
                                            StateVariableFilter(ClipDescription::FilterType::BandPass, sampleRate));
  // Keeps full scale at full scale: an input of 1 leaves the saturation as 1 whatever the drive.
  const float driveNorm = voice.drive > 0.0f ? 1.0f / std::tanh(voice.drive) : 1.0f;
  // The release falls from the level reached when the gate closes. A note of 0.01 s with an attack
  // of 0.02 s fades from 0.5; starting from 1 would click.
  const float releaseFrom = EnvelopeLevel(voice.envelope, note.gate);
  float phase = 0.0f;

  for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(first, 0); i < last; ++i) {
    const float t = static_cast<float>(i - first) / sampleRate;
    float level = t < note.gate ? EnvelopeLevel(voice.envelope, t)
                                : releaseFrom * (release > 0.0f ? std::max(0.0f, 1.0f - (t - note.gate) / release) : 0.0f);
    // The swing is mapped to 0..1 before the depth applies, so tremolo only takes level away:
    // depth 0.4 moves between 1 and 0.6.
    level *= 1.0f - voice.tremolo.depth * 0.5f * (1.0f + Modulate(voice.tremolo, t, tremoloWander));

    float sample;
    if (voice.wave == Wave::Noise) {
      sample = noise.Next();
    } else {
      const float vibrato = voice.vibrato.depth * Modulate(voice.vibrato, t, vibratoWander);
      const float frequency = voice.frequency.At(t) * note.frequencyFactor * (1.0f + vibrato);
      // The upper limit stays below half the sample rate, and it also lets a single subtraction
      // wrap the phase.
      const float step = std::clamp(frequency / sampleRate, 0.0f, 0.49f);
      sample = Oscillator(voice.wave, phase, std::max(step, 1e-6f), voice.pulseWidth);
      // Adding up the phase keeps the wave continuous while the frequency changes; computing it
      // from time would make it jump.
      phase += step;
      if (phase >= 1.0f) phase -= 1.0f;
    }
    if (voice.drive > 0.0f) sample = std::tanh(voice.drive * sample) * driveNorm;
    if (!formants.empty()) {
      float shaped = 0.0f;
      for (std::size_t k = 0; k < formants.size(); ++k) {
        const float gain = k < voice.formants.gains.size() ? voice.formants.gains[k] : 1.0f;
        // The band-passes work side by side on the same input and their outputs are summed. Each
        // keeps its own state, so they must not share one filter.
        shaped += gain * formants[k].Process(sample, voice.formants.centres[k].At(t) * voice.formants.scale, voice.formants.q);
      }
      sample = shaped;
    }
    sample = filter.Process(sample, voice.filter.cutoff.At(t), voice.filter.q);
    out[static_cast<std::size_t>(i)] += sample * level * voice.amplitude * note.amplitudeFactor;
  }
}

// A pulse wave of uneven width, a saturated voice, a kick's falling sweep or a
// one-sided envelope leaves the mix off centre; played and stopped, that offset
// is a jump the speaker clicks on. Every clip goes through a gentle high-pass (a
// DC blocker at 20 Hz, under anything the game plays). A loop is filtered as if
// it had been playing for a round already, so it stays seamless.
void RemoveOffset(std::vector<float>& mix, bool loop, float rate) {
  if (mix.empty()) return;
  const float pole = std::exp(-kTwoPi * 20.0f / rate);
  float previousIn = 0.0f;
  float previousOut = 0.0f;
  auto filter = [&](float sample) {
    const float out = sample - previousIn + pole * previousOut;
    previousIn = sample;
    previousOut = out;
    return out;
  };
  if (loop) {
    // This round's output is thrown away; it only brings the filter's memory to where the loop's
    // end leaves it.
    for (float sample : mix) filter(sample);
  }
  for (float& sample : mix) sample = filter(sample);
}

}  // namespace

// Reads a capital letter, an optional # or b and a decimal octave; anything else gives 0. "A4" is
// number 69 and 440 Hz, "C#4" is 61 and about 277.2 Hz. "Cb4" steps below C to 59, the same as B3.
float ClipSynthesizer::NoteFrequency(const std::string& note) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.0f;
  int semitone = kSemitones[note[0] - 'A'];
  std::size_t digits = 1;
  if (note[1] == '#') {
    ++semitone;
    ++digits;
  } else if (note[1] == 'b') {
    --semitone;
    ++digits;
  }
  if (digits >= note.size()) return 0.0f;
  int octave = 0;
  for (std::size_t i = digits; i < note.size(); ++i) {
    if (note[i] < '0' || note[i] > '9') return 0.0f;
    octave = octave * 10 + (note[i] - '0');
  }
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

PcmClip ClipSynthesizer::Render(const ClipDescription& clip) const {
  const auto rate = static_cast<float>(sampleRate_);
  const auto length = static_cast<std::size_t>(std::max<long>(1, std::lround(clip.length * rate)));
  // A loop is rendered a little past its end and that overhang is faded into its
  // start, so the seam continues the sound instead of clicking.
  const std::size_t crossfade = clip.loop ? std::min<std::size_t>(static_cast<std::size_t>(0.1f * rate), length / 4) : 0;
  std::vector<float> mix(length + crossfade, 0.0f);
  const float horizon = static_cast<float>(mix.size()) / rate;

  for (std::size_t v = 0; v < clip.voices.size(); ++v) {
    const Voice& voice = clip.voices[v];
    const std::vector<Note> notes = NotesOf(voice, clip.StepSeconds(), horizon);
    for (std::size_t n = 0; n < notes.size(); ++n) {
      // Voice and note positions are part of the seed, so repeated noise notes differ from each
      // other. Inserting a voice therefore changes the noise of those after it.
      const std::uint32_t seed = (clip.seed * 0x9E3779B1u) ^ (voice.seed + static_cast<std::uint32_t>(v) * 7919u +
                                                           static_cast<std::uint32_t>(n) * 104729u);
      RenderNote(voice, notes[n], seed, rate, mix);
    }
  }

  for (std::size_t i = 0; i < crossfade; ++i) {
    const float blend = static_cast<float>(i) / static_cast<float>(crossfade);
    // At i = 0 this is purely the sample that followed the loop's last one, so wrapping round
    // continues the sound; the real start then takes over.
    mix[i] = mix[i] * blend + mix[length + i] * (1.0f - blend);
  }
  mix.resize(length);
  // Runs after the crossfade and before the fades and the peak search, as it changes both the end
  // samples and the loudest level.
  RemoveOffset(mix, clip.loop, rate);
  if (!clip.loop) {
    // The ends of a one-shot are cut: short fades keep the cuts from clicking.
    const std::size_t fade = std::min<std::size_t>(length, static_cast<std::size_t>(0.005f * rate));
    for (std::size_t i = 0; i < fade; ++i) mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    const std::size_t fadeIn = std::min<std::size_t>(length, static_cast<std::size_t>(0.001f * rate));
    for (std::size_t i = 0; i < fadeIn; ++i) mix[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  }

  float loudest = 0.0f;
  for (float sample : mix) loudest = std::max(loudest, std::fabs(sample));
  // A silent clip keeps scale 0 instead of dividing by zero.
  const float scale = loudest > 0.0f ? std::clamp(clip.peak, 0.0f, 1.0f) / loudest : 0.0f;

  PcmClip pcm;
  pcm.name = clip.name;
  pcm.sampleRate = sampleRate_;
  pcm.loop = clip.loop;
  pcm.music = clip.kind == ClipDescription::Kind::Music;
  pcm.group = clip.group;
  // Decibels become a linear factor, -20 dB being 0.1. It travels beside the samples, which keep
  // their full resolution.
  pcm.level = std::pow(10.0f, clip.levelDb / 20.0f);
  pcm.samples.resize(length);
  // Rounded up, so a last, partly filled block gets a peak too.
  pcm.blockPeaks.assign((length + PcmClip::kPeakBlock - 1) / PcmClip::kPeakBlock, 0.0f);
  for (std::size_t i = 0; i < length; ++i) {
    const long value = std::lround(mix[i] * scale * 32767.0f);
    pcm.samples[i] = static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
    float& blockPeak = pcm.blockPeaks[i / PcmClip::kPeakBlock];
    blockPeak = std::max(blockPeak, std::fabs(static_cast<float>(pcm.samples[i]) / 32768.0f));
  }
  return pcm;
}
