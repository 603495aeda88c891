#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioCurve.h"

// How one sound is made, as the sound data (data/audio/clips.json) describes it:
// voices (oscillators or noise) with envelopes, sweeps, modulation and filters,
// mixed, normalised and rendered to 16-bit PCM. Times are seconds, frequencies Hz,
// amplitudes linear (1 is full scale before normalising).
struct ClipDescription {
  enum class Wave { Sine, Square, Saw, Triangle, Noise };
  enum class FilterType { None, LowPass, HighPass, BandPass };
  enum class Kind { Sound, Music };

  struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.0f;     // time constant (s) of the fall towards `sustain`; 0: none
    float sustain = 1.0f;   // level held until the note ends, 0..1
    float release = 0.02f;  // seconds from the note's end to silence
  };

  // A periodic or random wobble. Vibrato depth is a fraction of the frequency;
  // tremolo depth is the share of the level it takes away at its lowest.
  struct Modulation {
    float rate = 0.0f;   // Hz; 0 switches it off
    float depth = 0.0f;
    bool random = false;  // a smooth random wander at about `rate` instead of a sine
  };

  struct Filter {
    FilterType type = FilterType::None;
    AudioCurve cutoff{1000.0f};  // Hz, over the voice's time
    float q = 0.707f;            // resonance; 0.707 is flat
  };

  // Vowel-like resonances for voices: three band-passes whose centres move along
  // keyframes, which turns a buzz into something like a spoken or groaned vowel.
  struct Formants {
    std::vector<AudioCurve> centres;  // one curve per formant, Hz
    std::vector<float> gains;         // one per formant
    float q = 6.0f;
    float scale = 1.0f;  // moves every centre: below 1 a bigger throat (zombies)
  };

  // Plays the voice again and again (laugh syllables, jingle notes).
  struct Repeat {
    int count = 1;
    float every = 0.0f;      // seconds between starts
    float pitchStep = 1.0f;  // frequency factor from one repeat to the next
    float ampStep = 1.0f;    // level factor from one repeat to the next
  };

  struct Voice {
    Wave wave = Wave::Sine;
    AudioCurve frequency{440.0f};  // Hz, over the voice's time; unused by noise
    float pulseWidth = 0.5f;       // of the square, 0..1
    float amplitude = 1.0f;
    float start = 0.0f;            // seconds into the clip
    float duration = -1.0f;        // until the note's release; below 0: the clip's end
    float drive = 0.0f;            // soft saturation; 0 is clean, 3 is gritty
    Envelope envelope;
    Modulation vibrato;
    Modulation tremolo;
    Filter filter;
    Formants formants;
    Repeat repeat;
    // Steps of the clip's tempo, separated by spaces: a note name ("A2", "C#4",
    // "Eb3") or "x" (the voice's own frequency) starts a note, "_" holds it one
    // more step, "." is a rest. The pattern repeats to the clip's end. Empty: the
    // voice plays once at `start`.
    std::string pattern;
    float gate = 0.9f;  // share of its steps a pattern note sounds before its release
    std::uint32_t seed = 0;  // of the noise, mixed with the clip's seed
  };

  std::string name;
  Kind kind = Kind::Sound;
  bool loop = false;
  float length = 1.0f;     // seconds; for a tempo clip: steps * step length
  float peak = 0.9f;       // level of the loudest sample after normalising, 0..1
  // The mixer group it plays in ("group"; default: music for music clips, else
  // effects) and its level in the mix, dB ("levelDb"): how loud it sits beside
  // the other clips of its group, independent of how it was normalised.
  AudioGroup group = AudioGroup::Effects;
  float levelDb = 0.0f;
  std::uint32_t seed = 1;  // of the noise generators: same seed, same samples
  float bpm = 0.0f;        // tempo of the patterns; 0: no tempo
  int stepsPerBeat = 4;
  std::vector<Voice> voices;

  float StepSeconds() const { return bpm > 0.0f ? 60.0f / (bpm * static_cast<float>(stepsPerBeat)) : 0.0f; }
};
