/*
 * Keeps clip descriptions and their rendered samples in two vectors matched by index, and looks
 * them up by name. Load, or a change of rate, resets the samples to empty clips and registers the
 * lengths; RenderAll then fills the empty slots in parallel. Find and Describe return pointers
 * into these vectors, so do not hold them across Load or SetSampleRate.
 */
#include "platform/audio/ClipBank.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynthesizer.h"

void ClipBank::Load(const std::filesystem::path& clipsFile) { Load(ClipDataReader::ReadFile(clipsFile)); }

void ClipBank::Load(ClipDataReader::Result data) {
  sampleRate_ = data.sampleRate;
  descriptions_ = std::move(data.clips);
  rendered_.assign(descriptions_.size(), PcmClip{});
  for (const ClipDescription& clip : descriptions_) SetAudioClipLength(clip.name, RenderedLength(clip, sampleRate_));
}

void ClipBank::SetSampleRate(int sampleRate) {
  if (sampleRate <= 0 || sampleRate == sampleRate_) return;
  sampleRate_ = sampleRate;
  rendered_.assign(descriptions_.size(), PcmClip{});
  for (const ClipDescription& clip : descriptions_) SetAudioClipLength(clip.name, RenderedLength(clip, sampleRate_));
}

void ClipBank::RenderAll() {
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < descriptions_.size(); ++i) {
    if (rendered_[i].samples.empty()) pending.push_back(i);
  }
  // Longest first, so the music tracks do not all end up on the last thread.
  std::sort(pending.begin(), pending.end(),
            [this](std::size_t a, std::size_t b) { return descriptions_[a].length > descriptions_[b].length; });
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads renders on its own thread: a worker would never start.
  const ClipSynthesizer synthesizer(sampleRate_);
  for (const std::size_t i : pending) rendered_[i] = synthesizer.Render(descriptions_[i]);
  return;
#endif
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::future<void>> running;
  for (std::size_t w = 0; w < std::min(workers, pending.size()); ++w) {
    // Worker w steps through the list by the worker count: with 4 workers and 10 clips, worker 1
    // renders entries 1, 5 and 9. No two write the same slot and rendered_ keeps its size
    // meanwhile, so no lock is needed.
    running.push_back(std::async(std::launch::async, [this, &pending, w, workers] {
      const ClipSynthesizer synthesizer(sampleRate_);
      for (std::size_t k = w; k < pending.size(); k += workers) {
        rendered_[pending[k]] = synthesizer.Render(descriptions_[pending[k]]);
      }
    }));
  }
  // Waits for the workers and rethrows what one threw; they hold `pending` by reference, so it
  // must outlive them.
  for (auto& worker : running) worker.get();
}

const ClipDescription* ClipBank::Describe(std::string_view name) const {
  for (const ClipDescription& clip : descriptions_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

const PcmClip* ClipBank::Find(std::string_view name) const {
  for (std::size_t i = 0; i < descriptions_.size(); ++i) {
    if (descriptions_[i].name == name) return rendered_[i].samples.empty() ? nullptr : &rendered_[i];
  }
  return nullptr;
}

float ClipBank::RenderedLength(const ClipDescription& clip, int sampleRate) {
  // Has to round as ClipSynthesizer::Render does, or the registered length and the samples
  // disagree. 0.0001 s at 22050 Hz is 2.205, so 2 samples; the minimum is one.
  const long samples = std::max<long>(1, std::lround(clip.length * static_cast<float>(sampleRate)));
  return static_cast<float>(samples) / static_cast<float>(sampleRate);
}
