#pragma once

#include <cstddef>
#include <functional>

class ArtJson;

// Reads the art files side by side: runs a job for each of `count` items on a few
// threads, the calling one among them, each thread with a scratch document of its
// own that it hands every job it runs. Where there are no threads (the browser
// build) or none can be started, the calling thread runs them all, in order.
// Returns when every job is done; the jobs decide nothing by which thread runs them.
class ArtReaders final {
 public:
  // The art is a handful of large files and a dozen small ones: beyond this many
  // threads there is nothing left to share out.
  static constexpr std::size_t kMaxThreads = 4;

  static void ForEach(std::size_t count, const std::function<void(std::size_t, ArtJson&)>& job);
};
