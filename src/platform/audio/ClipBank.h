#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/ClipDataReader.h"
#include "platform/audio/ClipDescription.h"
#include "platform/audio/PcmClip.h"

// The game's sounds: their descriptions from the sound data and, once rendered,
// their samples. Loading registers every clip's length with SetAudioClipLength,
// so sources time their clips the same with a device or without one.
class ClipBank final {
 public:
  // Reads the file (see ClipDataReader) and registers the lengths. Renders nothing.
  void Load(const std::filesystem::path& clipsFile);
  void Load(ClipDataReader::Result data);
  // Renders every clip that is not rendered yet, on several threads; the samples
  // do not depend on the number of threads.
  void RenderAll();
  // Renders at another rate from now on (the sound device's, so OpenAL does not
  // resample): drops what was rendered and registers the lengths again.
  void SetSampleRate(int sampleRate);

  const ClipDescription* Describe(std::string_view name) const;
  // nullptr for an unknown clip or before RenderAll.
  const PcmClip* Find(std::string_view name) const;
  const std::vector<ClipDescription>& descriptions() const { return descriptions_; }
  int sampleRate() const { return sampleRate_; }

  // The length a clip has once rendered: whole samples at the bank's rate.
  static float RenderedLength(const ClipDescription& clip, int sampleRate);

 private:
  int sampleRate_ = 22050;
  std::vector<ClipDescription> descriptions_;
  std::vector<PcmClip> rendered_;  // by index of descriptions_; empty samples until rendered
};
