/*
 * Workers draw item numbers from one shared atomic counter until it passes the count, so each
 * number goes to a single worker. The caller works too, then joins the helpers, which keeps the
 * counter and job alive while threads hold references to them.
 */
#include "platform/render/ArtReaders.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/render/ArtJson.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SUNDOWN_ART_THREADS 0
#else
#define SUNDOWN_ART_THREADS 1
#endif

void ArtReaders::ForEach(std::size_t count, const std::function<void(std::size_t, ArtJson&)>& job) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    ArtJson document;
    for (std::size_t n = next.fetch_add(1); n < count; n = next.fetch_add(1)) job(n, document);
  };
#if SUNDOWN_ART_THREADS
  // hardware_concurrency may return 0 when unknown, so one core is assumed.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({cores, kMaxThreads, std::max<std::size_t>(count, 1)});
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the ones running take the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
#else
  work();
#endif
}
