#pragma once

#include "platform/audio/ClipDescription.h"
#include "platform/audio/PcmClip.h"

// Renders a clip description to PCM. Pure: the same description and sample rate
// give the same samples, so clips can be rendered on several threads at start-up.
class ClipSynthesizer final {
 public:
  explicit ClipSynthesizer(int sampleRate = 22050) : sampleRate_(sampleRate) {}

  PcmClip Render(const ClipDescription& clip) const;

  // The frequency of a note name ("A4" is 440, "C#3", "Eb2"); 0 for anything else.
  static float NoteFrequency(const std::string& note);

 private:
  int sampleRate_;
};
